#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/ScenePool.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace Engine {

// Placement of a game object: local position, rotation and scale relative to its parent, and the
// parent/child links of the scene hierarchy. World y is up, +z is forward, +x is right.
class Transform;
// A transform's children, or the scene's roots, in order.
using TransformList = std::vector<Transform*, ScenePool::Allocator<Transform*>>;

class Transform final : public Component {
public:
    // Made by its game object, with the list of children in its scene's pool.
    explicit Transform(ScenePool* pool = nullptr) : children_(ScenePool::Allocator<Transform*>(pool)) {}

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        Invalidate();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation) {
        localRotation_ = glm::normalize(rotation);
        Invalidate();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        Invalidate();
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // World scale, exact for hierarchies without skewing rotations.
    glm::vec3 lossyScale() const;
    // Grows whenever the world placement or scale may have changed: this transform's own changes, and
    // its ancestors' once its world placement has been read since. Equal numbers mean no change, so
    // a reader that keeps the number skips a comparison of placements (physics does for static
    // colliders on every step and ray cast).
    std::uint64_t placementVersion() const { return placementVersion_; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns the transform so that forward points at `target` and up leans towards `worldUp`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    // A transform cannot become its own descendant's child; such a request is ignored.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_.at(index); }
    const TransformList& children() const { return children_; }
    // Room for `count` children, for an object that takes children in play (spawned effects, a
    // hook's end) without its list growing then.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    bool IsChildOf(const Transform& other) const;
    Transform* Find(std::string_view childName) const;

private:
    friend class GameObject;
    friend class Scene;
    void Detach();
    // World placement is cached: physics, cameras and renderers read it many times a frame. A change
    // marks this transform and its descendants stale; a clean transform always has clean ancestors.
    // Every change also moves the scene's placement version on.
    void Invalidate();
    void MarkStale();
    void UpdateWorld() const;

    // The hierarchy first: walks over a subtree read it with the owning object, in one cache line.
    TransformList children_;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldStale_ = true;
    std::uint64_t placementVersion_ = 1;
};

} // namespace Engine
