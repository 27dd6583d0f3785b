#pragma once

namespace Engine {

// Surface response of a collider. Two touching surfaces multiply their frictions and their
// bouncinesses. A body made of several colliders uses its first collider's material.
struct PhysicsMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("dynamicFriction", dynamicFriction);
        v("staticFriction", staticFriction);
        v("bounciness", bounciness);
    }

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

} // namespace Engine
