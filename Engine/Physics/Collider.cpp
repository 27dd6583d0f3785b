/*
 * Connects a collider component to the physics world and answers geometric queries about it.
 * Enabling registers it, disabling or destroying it unregisters it, and a null world_ means there
 * is no world to notify. The queries compute the placement from the current transform and hand the
 * shape-specific part to the subclass, so they do not read the Bullet object.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

Collider::Collider() : binding_(std::make_unique<ColliderBinding>()) {}

// Covers destruction while still registered; the world would otherwise keep a dangling pointer.
Collider::~Collider() {
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Of(scene()).Register(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

// Without a world nothing is marked; the changed dimensions stay in the subclass's fields.
void Collider::ShapeChanged() {
    if (world_ != nullptr) {
        world_->MarkDirty(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ != isTrigger) {
        // The new role is stored before the world is told, so the world can read it from the
        // collider.
        isTrigger_ = isTrigger;
        if (world_ != nullptr) {
            world_->MarkRoleChanged(*this);
        }
    }
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    if (!(material_ == material)) {
        material_ = material;
        ShapeChanged();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::FindOwner(*this);
}

void Collider::ShapePlacement(glm::vec3& centre, glm::quat& rotation, glm::vec3& scale) const {
    const Transform& placement = transform();
    scale = placement.lossyScale();
    rotation = placement.rotation();
    // The offset is already scaled, so it is rotated and then added to the position; scaling after
    // the rotation would skew it under uneven scale.
    centre = placement.position() + rotation * ScaledCenter(scale);
}

Bounds Collider::bounds() const {
    glm::vec3 centre;
    glm::quat rotation;
    glm::vec3 scale;
    ShapePlacement(centre, rotation, scale);
    return WorldBounds(centre, rotation, scale);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    glm::vec3 centre;
    glm::quat rotation;
    glm::vec3 scale;
    ShapePlacement(centre, rotation, scale);
    // Undoes translation and rotation but not scale, because ClosestPointLocal applies the scale
    // to the shape's dimensions itself.
    const glm::vec3 local = glm::inverse(rotation) * (position - centre);
    return centre + rotation * ClosestPointLocal(local, scale);
}

} // namespace Engine
