/*
 * Ties a joint's lifetime and settings to the PhysicsWorld. Enabling registers it, disabling or
 * destroying it unregisters it, and each setter stores its value before marking the joint dirty,
 * even if the value is the same. While world_ is null a setter only stores.
 */
#include "Engine/Physics/Joint.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace Engine {

Joint::Joint() = default;

Joint::~Joint() {
    // This runs before the members are destroyed, so constraint_ still exists while the world
    // unregisters the joint.
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void Joint::OnEnable() {
    // A joint flagged as broken stays out of the world when enabled again.
    if (!broken_) {
        PhysicsWorld::Of(scene()).Register(*this);
    }
}

void Joint::OnDisable() {
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void Joint::SettingsChanged() {
    if (world_ != nullptr) {
        world_->MarkDirty(*this);
    }
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    SettingsChanged();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    SettingsChanged();
}

void Joint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    SettingsChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    SettingsChanged();
}

void Joint::SetConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    SettingsChanged();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    SettingsChanged();
}

void Joint::SetBreakForce(float force) {
    breakForce_ = force;
    SettingsChanged();
}

} // namespace Engine
