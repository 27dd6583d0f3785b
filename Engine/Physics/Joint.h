#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"

#include <glm/vec3.hpp>
#include <limits>
#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

// Ties the Rigidbody on its own object to `connectedBody`, or to a fixed point in the world when
// there is none. `anchor` and `axis` are in the object's local frame; with
// autoConfigureConnectedAnchor the connected side keeps the placement the two had when the joint
// formed, otherwise `connectedAnchor` is the anchor in the connected body's local frame (world
// space without a connected body). The joint forms at the next step once both bodies are in the
// world. Connected bodies do not collide with each other unless `enableCollision`. A joint that has
// to hold more than `breakForce` breaks: its object's PhysicsEvents hear OnJointBreak and the joint
// is destroyed.
class Joint : public Behaviour {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    glm::vec3 axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& anchor);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float force);
    // Whether the joint holds its bodies now.
    bool isFormed() const { return constraint_ != nullptr; }

    template <class V>
    void Fields(V& v) {
        v("connectedBody", connectedBody_);
        v("anchor", anchor_);
        v("axis", axis_);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
        v("connectedAnchor", connectedAnchor_);
        v("enableCollision", enableCollision_);
        v("breakForce", breakForce_);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    // Subclasses call it when a setting changed: the joint forms anew at the next step.
    void SettingsChanged();

    // The second axis of the joint's frame, in the object's local frame (made perpendicular to axis).
    virtual glm::vec3 SecondaryAxis() const { return {0.0f, 1.0f, 0.0f}; }
    // The constraint between the bodies. Each frame has its origin at the anchor, its x axis along
    // `axis` and its y axis along the secondary axis.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool broken_ = false;
    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool autoConfigureConnectedAnchor_ = true;
    glm::vec3 connectedAnchor_{0.0f};
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
};

} // namespace Engine
