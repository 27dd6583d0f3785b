#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the collider that receives the report.
struct ContactPoint {
    // On the other collider's surface. Contacts are found at the start of a step, so a fast body may
    // already reach into the other one by up to one step's travel.
    glm::vec3 point{0.0f};
    // Unit normal pointing from the other collider towards this one.
    glm::vec3 normal{0.0f};
    // Distance between the surfaces at the point; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision report tells the receiving side about the other side. Valid during the callback.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body; none for a static collider
    // The other body's velocity minus this body's, both as they were before the step that brought
    // the contact (before the solver resolved it).
    glm::vec3 relativeVelocity{0.0f};
    // The impulse the solver applied to this side to resolve the contact in that step.
    glm::vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

} // namespace Engine
