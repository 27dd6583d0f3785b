#pragma once

#include <cstdint>

namespace Engine {

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
    Force = 0,          // continuous and mass-dependent: changes velocity by F·dt/m over the next step
    Impulse = 1,        // instant and mass-dependent: changes velocity by J/m
    VelocityChange = 2, // instant, ignores mass: adds to the velocity
    Acceleration = 5,   // continuous, ignores mass: changes velocity by a·dt over the next step
};

// Axes a body may not move along or turn about. Values combine as bit flags.
enum class RigidbodyConstraints : std::int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

// Discrete bodies may pass through thin colliders at high speed; the continuous modes sweep a sphere
// inside the body along its motion each step to stop it at the first surface.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

// Whether ray casts report trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0, // the world's queriesHitTriggers setting (true by default)
    Ignore = 1,
    Collide = 2,
};

} // namespace Engine
