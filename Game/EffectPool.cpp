/*
 * Keeps idle effects as children of an inactive holder, so the holder's child list doubles as the
 * list of free copies. Prepare fills it and must run before Spawn can return anything but null.
 * Spawn takes a copy from the end of the list, and Adopt tells each burst where to return.
 */
#include "Game/EffectPool.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Game/EffectBurst.h"

#include <utility>

namespace Tarnwick {

void EffectPool::Prepare(Engine::Scene& scene, std::shared_ptr<const Engine::Template> prefab,
                         Engine::Transform* home, std::size_t count) {
    scene_ = &scene;
    prefab_ = std::move(prefab);
    if (prefab_ == nullptr) {
        return;
    }
    Engine::GameObject& holder = scene.CreateGameObject(prefab_->file().stem().string() + " pool", home);
    holder.SetActive(false);
    holder_ = holder.transform();
    for (std::size_t i = 0; i < count; ++i) {
        Adopt(scene.Instantiate(*prefab_, &holder.transform()));
    }
    // Effects are mostly spawned under the pool's home (a blast under its prop, the confetti under
    // the level): room for them there now.
    if (home != nullptr) {
        home->ReserveChildren(home->childCount() + count);
    }
}

void EffectPool::Adopt(Engine::GameObject& effect) {
    if (auto* burst = effect.GetComponent<EffectBurst>(); burst != nullptr && holder_) {
        burst->ReturnTo(*holder_);
    }
}

Engine::GameObject* EffectPool::Spawn(const glm::vec3& position, const glm::quat& rotation,
                                      Engine::Transform* parent) {
    if (scene_ == nullptr || prefab_ == nullptr) {
        return nullptr;
    }
    Engine::Transform* holder = holder_.get();
    // With 3 copies prepared and all 3 in play, a fourth is made here and adopted, so the pool can
    // grow to 4.
    if (holder == nullptr || holder->children().empty()) {
        Engine::GameObject& made = scene_->Instantiate(*prefab_, position, rotation, parent);
        Adopt(made);
        return &made;
    }
    Engine::Transform& free = *holder->children().back();
    Engine::GameObject& effect = free.gameObject();
    if (auto* burst = effect.GetComponent<EffectBurst>()) {
        scene_->StartAgain(*burst);
    }
    // Leaving the holder takes the copy off the free list. The world pose is set afterwards
    // because it has to hold under the new parent.
    free.SetParent(parent, false);
    free.SetPositionAndRotation(position, rotation);
    return &effect;
}

} // namespace Tarnwick
