#pragma once

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Something a scene can instantiate: a tree of objects with their components, built fresh each
// time with references resolved inside the new tree. Content templates (JSON) implement it.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    // Builds the tree under `parent` (or at the scene root) with the template's own local placement
    // and returns its root. Called by `Scene::Instantiate`, which defers the new components'
    // Awake/OnEnable until the whole tree exists.
    virtual GameObject& Build(Scene& scene, Transform* parent) const = 0;
};

} // namespace Engine
