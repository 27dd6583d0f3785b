#pragma once

// A contact or trigger change found after a step, waiting to be delivered. Internal to Engine/Physics.

#include "Engine/Core/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>

namespace Engine {

class Collider;

struct PhysicsEvent {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Contact {
        glm::vec3 pointOnA{0.0f};
        glm::vec3 pointOnB{0.0f};
        glm::vec3 normalTowardsA{0.0f};
        float separation = 0.0f;
    };

    Kind kind = Kind::TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    // Collision enter only: the bodies' velocities before the step, the impulse on A, the points.
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
    glm::vec3 impulseOnA{0.0f};
    // Bullet keeps at most four points per manifold: held in place, an event costs no allocation.
    static constexpr std::size_t kMaxContacts = 4;
    std::array<Contact, kMaxContacts> contacts{};
    std::size_t contactCount = 0;
};

} // namespace Engine
