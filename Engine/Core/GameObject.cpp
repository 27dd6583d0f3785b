/*
 * Builds a game object around its transform and keeps its cached activity and its version counters
 * current as components and active flags change. Activity flows down from parent to children,
 * while hierarchy changes are counted upwards to the root. The scene is told of each added
 * component and each activity change.
 */
#include "Engine/Core/GameObject.h"

#include "Engine/Core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), components_(ScenePool::Allocator<ScenePool::Ptr<Component>>(&scene.pool())),
      name_(std::move(name)) {
    // The transform is linked by hand instead of through Attach, so it is the first component and
    // the scene gets no OnComponentAdded call for it.
    auto transform = scene.pool().New<Transform>(&scene.pool());
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

ScenePool& GameObject::pool() const {
    return scene_->pool();
}

std::shared_ptr<const bool> GameObject::MakeToken() const {
    return scene_->pool().NewToken();
}

void GameObject::SetLayer(std::int32_t layer) {
    if (layer_ != layer) {
        layer_ = layer;
        ++scene_->placementVersion_;
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    NoteHierarchyChanged();
    const Transform* parent = transform_->parent();
    // Worked out from the parent because the cache is still old here. Under an inactive parent,
    // setting the flag leaves both wasActive and nowActive false.
    const bool nowActive = active && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    // OnEnable callbacks see the subtree active already; OnDisable callbacks still see it active,
    // so what they do is done as by an active object. The cache follows once they are through.
    if (nowActive) {
        UpdateHierarchyActivity();
    }
    scene_->OnHierarchyActivityChanged(*this, wasActive, nowActive);
    if (!nowActive) {
        UpdateHierarchyActivity();
    }
}

void GameObject::UpdateHierarchyActivity() {
    const Transform* parent = transform_->parent();
    const bool active = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) {
        return; // nothing below can have changed either
    }
    // Stored before the descent, since each child reads its parent's cached flag. A child whose
    // own flag is off stays inactive and ends the walk there.
    activeInHierarchy_ = active;
    scene_->OnActivityCached(*this);
    for (Transform* child : transform_->children()) {
        child->gameObject().UpdateHierarchyActivity();
    }
}

void GameObject::NoteHierarchyChanged() {
    // Ancestors count the change too, because their version covers everything below them; siblings
    // and descendants keep theirs.
    for (Transform* at = transform_; at != nullptr; at = at->parent()) {
        ++at->gameObject().hierarchyVersion_;
    }
}

void GameObject::Attach(ScenePool::Ptr<Component> component) {
    component->gameObject_ = this;
    // Taken before the move, which leaves the pointer empty. The scene is told last, when the
    // component is already listed and knows its object.
    Component& attached = *component;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    NoteHierarchyChanged();
    scene_->OnComponentAdded(attached);
}

} // namespace Engine
