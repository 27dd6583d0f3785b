#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Physics/ForceMode.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace Engine {

class EventReceivers;
class PhysicsWorld;
struct RigidbodyBinding;

// A body moved by the physics world. Its colliders are those on its object and on descendants that
// have no body of their own. Dynamic bodies fall under gravity, take forces and write their
// placement to the transform after each step; kinematic bodies move only through MovePosition /
// MoveRotation (or by moving the transform, which teleports them) and push dynamic bodies aside.
// The centre of mass is the object's origin.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: every step the velocity is divided by (1 + drag·dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Mass-normalised kinetic energy below which a body may fall asleep; 0 keeps it awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    // The body's placement. Setting it teleports the body and its transform.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 worldCenterOfMass() const { return position(); }

    // Moves the body there during the next step. A kinematic body travels with the velocity that
    // takes it there in one step and pushes what is in the way; a dynamic one is teleported.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // Pushes the body away from `explosionPosition` lowered by `upwardsModifier` (which lifts what it
    // throws). The strength is `explosionForce` at the centre and falls linearly to 0 at
    // `explosionRadius`, measured from the unlowered centre to the body; nothing beyond the radius
    // moves. A radius of 0 or less means no fall-off.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    template <class V>
    void Fields(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
        v("constraints", constraints_);
        v("collisionDetectionMode", collisionDetectionMode_);
        v("sleepThreshold", sleepThreshold_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend EventReceivers& ReceiversCacheOf(Rigidbody& body);
    RigidbodyBinding& binding() const { return *binding_; }
    // Pushes mass, motion type, gravity, constraints, sleeping and CCD settings to the Bullet body.
    void ApplySettings();
    void ApplyMass();
    void ApplyCcd();
    void ApplyConstraints();

    std::unique_ptr<RigidbodyBinding> binding_;
    PhysicsWorld* world_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    float sleepThreshold_ = 0.005f;
};

} // namespace Engine
