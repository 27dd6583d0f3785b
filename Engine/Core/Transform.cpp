/*
 * Keeps the links of the hierarchy and a world placement that is worked out only when read. Local
 * setters store their value and call Invalidate, which marks the subtree stale; world reads go
 * through UpdateWorld, which refreshes ancestors first. World setters convert into the parent's
 * space and end in the local setters, so each change takes the same path.
 */
#include "Engine/Core/Transform.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

void Transform::Invalidate() {
    ++gameObject().scene_->placementVersion_;
    MarkStale();
}

void Transform::MarkStale() {
    // Raised before the early return, so a second change with no read in between still moves this
    // transform's number on, though the children are not visited again.
    ++placementVersion_;
    if (worldStale_) {
        return; // descendants of a stale transform are stale already
    }
    worldStale_ = true;
    for (Transform* child : children_) {
        child->MarkStale();
    }
}

void Transform::UpdateWorld() const {
    if (!worldStale_) {
        return;
    }
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    // Asking the parent for its matrix refreshes it first, up to the root, which keeps a clean
    // transform's ancestors clean. Rotation is multiplied separately because the matrix mixes it
    // with scale.
    if (parent_ != nullptr) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
}

glm::mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

glm::vec3 Transform::position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    UpdateWorld();
    return glm::vec3(world_[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    // Needs a parent matrix that can be inverted. Under an unrotated parent at (10, 0, 0) with
    // scale 2, world (14, 0, 0) becomes local (2, 0, 0).
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const {
    if (parent_ == nullptr) {
        return localRotation_;
    }
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    // Closer than about 1e-6 units there is no direction to normalize, so the rotation stays as it
    // is.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // With forward along up, the cross product vanishes and leaves no side axis. Looking straight
    // up with the default worldUp gives forward.y = 1, so z stands in as up.
    if (glm::length(glm::cross(forward, up)) < 1e-6f) {
        up = std::abs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    // Left-handed look rotation: +z goes to `forward`, +y leans to `up`.
    SetRotation(glm::quatLookAtLH(forward, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, which therefore counts as its own child; SetParent relies
    // on that to refuse a transform as its own parent.
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &other) {
            return true;
        }
    }
    return false;
}

// Looks at direct children only and returns the first match in list order.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_) {
        if (child->gameObject().name() == childName) {
            return child;
        }
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->parent_ != nullptr) {
        at = at->parent_;
    }
    return *at;
}

void Transform::Detach() {
    if (parent_ != nullptr) {
        parent_->gameObject().NoteHierarchyChanged();
    }
    // Between here and the push_back in SetParent the transform is in neither a child list nor the
    // root list.
    auto& siblings = parent_ != nullptr ? parent_->children_ : scene().rootTransforms_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // Read before Detach, while the old parent still defines the world placement and activity.
    const bool wasActive = gameObject().activeInHierarchy();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    (parent != nullptr ? parent->children_ : scene().rootTransforms_).push_back(this);
    Invalidate();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent != nullptr ? parent->lossyScale() : glm::vec3(1.0f);
        // Divides by the size of the parent's scale and puts its sign back: world 2 under parent
        // -4 gives 2 / 4 * -1 = -0.5. The floor avoids a division by zero; on an axis where the
        // parent's scale is 0, the sign is 0 and so is the result.
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) *
                      glm::sign(parentScale));
    }
    GameObject& object = gameObject();
    object.NoteHierarchyChanged();
    // Callbacks of the move see the new activity, the one of the new place.
    object.UpdateHierarchyActivity();
    scene().OnHierarchyActivityChanged(object, wasActive, object.activeInHierarchy());
}

} // namespace Engine
