#pragma once

#include "Engine/Core/Object.h"

#include <memory>

namespace Engine {

class Behaviour;
class GameObject;
class Transform;
class Scene;

// Anything that hangs on a game object. The object owns its components; a component lives exactly
// as long as its object, so `gameObject()` is always valid while the component is. The one exception
// is a detached instance the template check reads fields into: it never reaches a scene.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    // Whether the component takes part in the frame: its object is active in the hierarchy and,
    // for behaviours, it is enabled.
    virtual bool isActiveAndEnabled() const;

protected:
    Component() = default;
    // False for an instance made only to check content fields; it has no object and no scene.
    bool attached() const { return gameObject_ != nullptr; }

private:
    friend class GameObject;
    friend class Scene;
    // The behaviour this component is, if it is one: the scene sorts components without RTTI.
    virtual Behaviour* AsBehaviour() { return nullptr; }
    std::shared_ptr<const bool> MakeToken() const override;

    GameObject* gameObject_ = nullptr;
};

} // namespace Engine
