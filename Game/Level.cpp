#include "Game/Level.h"

#include "Engine/Core/Scene.h"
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
    }
    if (Tarnwick::Goal* goal = Goal.get()) {
        goal->ManualStart(this, [self = Engine::Ref<Level>(this)] {
            if (self) {
                self->ForceClear();
            }
        });
    }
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
    if (Tarnwick::Player* hero = player_.get()) {
        hero->ManualUpdate(deltaTime, pointerDown, pointerPos, pointerNormalized);
    }
}

void Level::ManualFixedUpdate(float deltaTime, bool pointerDown, glm::vec2 pointer) {
    if (Tarnwick::Player* hero = player_.get()) {
        hero->ManualFixedUpdate(deltaTime, pointerDown, pointer);
    }
}

} // namespace Tarnwick
