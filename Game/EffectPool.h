#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace Tarnwick {

// Effects made from one template and used again: the copies wait under an inactive holder, and a
// finished effect (its EffectBurst) goes back there instead of being destroyed, so effects shown in
// play create no objects. A handed-out copy is placed and bursts exactly as a fresh one would, at
// the next first-frame pass and in the same order, so the particles' random draws do not change.
// With no copy free it makes a fresh one, which joins the pool once it is done.
class EffectPool {
public:
    // Makes `count` copies up front under a new inactive holder below `home` (none: the scene's top
    // level); the holder and its copies go when `home` does.
    void Prepare(Engine::Scene& scene, std::shared_ptr<const Engine::Template> prefab,
                 Engine::Transform* home, std::size_t count);

    // An effect at a world position and rotation under `parent` (none: the scene's top level); none
    // without a template.
    Engine::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation,
                              Engine::Transform* parent);

    const std::shared_ptr<const Engine::Template>& prefab() const { return prefab_; }

private:
    void Adopt(Engine::GameObject& effect);

    Engine::Scene* scene_ = nullptr;
    std::shared_ptr<const Engine::Template> prefab_;
    Engine::Ref<Engine::Transform> holder_;
};

} // namespace Tarnwick
