#include "Engine/Core/GameObject.h"

#include "Engine/Core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* at = transform_; at != nullptr; at = at->parent()) {
        if (!at->gameObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    scene_->OnHierarchyActivityChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(attached);
}

} // namespace Engine
