#pragma once

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider. The pointers are valid until the objects are destroyed (end of frame).
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit surface normal at the point, facing the ray's origin
    float distance = 0.0f;  // from the ray's origin to the point
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body; none for a static collider

    Transform& transform() const;
};

} // namespace Engine
