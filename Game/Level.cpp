#include "Game/Level.h"

#include "Engine/Core/Scene.h"
#include "Game/Goal.h"
#include "Game/Main.h"
#include "Game/Player.h"

#include <algorithm>

void Level::ManualStart(Main& driver) {
    main_ = &driver;
    CollectHookPoints();
    Player_ = gameObject().GetComponentInChildren<::Player>();
    if (::Player* hero = Player_.get()) {
        hero->ManualStart(*this);
    }
    if (::Goal* goal = Goal.get()) {
        goal->ManualStart(*this);
    }
    HookPoints = transform().Find("HookPoints");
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
    if (::Player* hero = Player_.get()) {
        hero->ManualUpdate(deltaTime, pointerDown, pointerPos, pointerNormalized);
    }
}

void Level::ManualFixedUpdate(float deltaTime, bool pointerDown, glm::vec2 pointer) {
    if (::Player* hero = Player_.get()) {
        hero->ManualFixedUpdate(deltaTime, pointerDown, pointer);
    }
}
