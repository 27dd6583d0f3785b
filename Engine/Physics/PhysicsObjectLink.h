#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

// What a Bullet collision object stands for. Every object the world adds carries one as its user
// pointer; the pair filter, ray casts and contact reports read it.
struct PhysicsObjectLink {
    enum class Kind : std::uint8_t {
        StaticCollider, // a solid collider without a body
        Trigger,        // a trigger collider, static or moving with its body
        Body,           // a rigid body and the solid colliders it is made of
    };
    Kind kind = Kind::StaticCollider;
    // The collider of a single-collider object; null for a body, whose colliders are its `solids`.
    Collider* collider = nullptr;
    // The body the object is or moves with; null for static colliders and static triggers.
    Rigidbody* body = nullptr;
    // A body's solid colliders in the order of its compound shape's children.
    const std::vector<Collider*>* parts = nullptr;
    std::int32_t layer = 0;
    // False for a body without solid colliders: it takes part in no pair.
    bool solid = true;
    // The broadphase pairs the object is in now (kept by CountingPairCache).
    std::int32_t pairs = 0;
};

} // namespace Engine
