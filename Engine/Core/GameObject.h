#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/ScenePool.h"
#include "Engine/Core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Scene;

// A scene object: name, tag, layer, active flag, a transform and the components hanging on it.
// Objects are created and owned by their scene (`Scene::CreateGameObject`, `Scene::Instantiate`).
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    std::int32_t layer() const { return layer_; }
    void SetLayer(std::int32_t layer);

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every activation and re-parenting, so asking costs no walk to the root.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Changes whenever this object or anything below it gains or loses a child or a component, or is
    // activated, deactivated or enabled differently: caches of a subtree (the UI's) compare it.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Changes whenever a component is added to or removed from this object.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    // Adds a component at run time. It is awoken at once when the object is active (unless the
    // scene is building a template, which awakens the whole tree when it is complete).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = pool().New<T>(std::forward<Args>(args)...);
        T& added = *component;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            static_cast<Behaviour&>(added).updatePasses_ = UpdatePassesOf<T>();
        }
        Attach(std::move(component));
        return added;
    }

    // The component as a T, or null. A final T is told by its exact type, which costs one comparison
    // where a cast that fails walks the component's whole chain of bases.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = As<T>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = As<T>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }

    // Depth first over this object and its descendants; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (auto* own = GetComponent<T>()) {
            return own;
        }
        for (const Transform* child : transform_->children()) {
            if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The same into `found`, whose capacity is kept (for callers that look every frame).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        CollectInChildren(found, includeInactive);
    }

    // This object or its nearest ancestor that has a T.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* at = transform_; at != nullptr; at = at->parent()) {
            if (auto* found = at->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    using ComponentList =
        std::vector<ScenePool::Ptr<Component>, ScenePool::Allocator<ScenePool::Ptr<Component>>>;
    const ComponentList& components() const { return components_; }
    // Room for `count` more components, for a builder that knows how many it will add.
    void ReserveComponents(std::size_t count) { components_.reserve(components_.size() + count); }

private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    friend class Component;
    void Attach(ScenePool::Ptr<Component> component);
    std::shared_ptr<const bool> MakeToken() const override;
    // The pool of the scene, which the object's components and lists come from.
    ScenePool& pool() const;
    // Recomputes the cached activity from the own flag and the parent's; where it changed, tells the
    // scene and goes on down the subtree.
    void UpdateHierarchyActivity();
    void NoteHierarchyChanged();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* match = As<T>(component.get())) {
                found.push_back(match);
            }
        }
        for (const Transform* child : transform_->children()) {
            child->gameObject().CollectInChildren(found, includeInactive);
        }
    }

    // What the scene's walks read (teardown, activation) first, to share one cache line.
    Scene* scene_;
    Transform* transform_ = nullptr;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    std::int32_t layer_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t componentsVersion_ = 0;
};

} // namespace Engine
