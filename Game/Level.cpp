#include "Game/Level.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Game/Goal.h"
#include "Game/HeroSettings.h"
#include "Game/Player.h"

#include <algorithm>

namespace Tarnwick {

void Level::ManualStart(const HeroSettings& hero) {
    CollectHookPoints();
    player_ = gameObject().GetComponentInChildren<Tarnwick::Player>();
    // Found before the hero starts: the hero keeps where its hook points go.
    HookPoints = transform().Find("HookPoints");
    if (Tarnwick::Player* player = player_.get()) {
        player->ManualStart(hero, transform(), HookPoints);
        if (player->RootBone) {
            startZ_ = player->RootBone->position().z;
        }
    }
    if (Tarnwick::Goal* goal = Goal.get()) {
        goal->ManualStart(this, [self = Engine::Ref<Level>(this)] {
            if (self) {
                self->ForceClear();
            }
        });
    }
}

void Level::ForceClear() {
    if (cleared_) {
        return; // the goal reports the hero on every step it stays inside: the clear happens once
    }
    end_ = true;
    cleared_ = true;
    if (Tarnwick::Player* hero = player_.get()) {
        hero->Catch();
    }
    // The gate's veil goes: the hero comes to rest just past it, and the camera behind would
    // otherwise look at the celebration through its tint.
    if (Tarnwick::Goal* goal = Goal.get()) {
        for (Engine::MeshRenderer* veil :
             goal->gameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
            veil->SetEnabled(false);
        }
    }
}

float Level::Progress() const {
    if (cleared_) {
        return 1.0f;
    }
    const Tarnwick::Player* hero = player_.get();
    if (hero == nullptr || !hero->RootBone || !Goal) {
        return 0.0f;
    }
    const float length = Goal->transform().position().z - startZ_;
    if (length <= 0.0f) {
        return 0.0f;
    }
    return std::clamp((hero->RootBone->position().z - startZ_) / length, 0.0f, 1.0f);
}

void Level::CollectHookPoints() {
    // The whole scene counts, not only this level's tree.
    std::vector<Engine::Transform*> found;
    for (Engine::GameObject* object : scene().FindGameObjectsWithTag("HookPoint")) {
        found.push_back(&object->transform());
    }
    std::stable_sort(found.begin(), found.end(), [](const Engine::Transform* a, const Engine::Transform* b) {
        return a->position().z < b->position().z;
    });
    HookableAll.assign(found.begin(), found.end());
    HookableLeft.clear();
    HookableRight.clear();
    for (Engine::Transform* point : found) {
        (point->position().x > 0.0f ? HookableRight : HookableLeft).emplace_back(point);
    }
}

void Level::ManualUpdate(float deltaTime, bool pointerDown, glm::vec2 pointerPos,
                         glm::vec2 pointerNormalized) {
    // After the clear presses no longer throw hooks: the caught hero lets go of its last one.
    if (Tarnwick::Player* hero = player_.get()) {
        hero->ManualUpdate(deltaTime, pointerDown && !cleared_, pointerPos, pointerNormalized);
    }
}

void Level::ManualFixedUpdate(float deltaTime, bool pointerDown, glm::vec2 pointer) {
    if (Tarnwick::Player* hero = player_.get()) {
        hero->ManualFixedUpdate(deltaTime, pointerDown && !cleared_, pointer);
    }
}

} // namespace Tarnwick
