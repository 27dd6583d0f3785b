#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/PhysicsEvents.h"

class Level;

// The level's goal trigger: the hero's collider inside it clears the level, on entering and every
// physics step it stays.
class Goal : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    void ManualStart(Level& level) { _level = &level; }

    void OnTriggerEnter(Engine::Collider& other) override { Reached(other); }
    void OnTriggerStay(Engine::Collider& other) override { Reached(other); }

    template <class V>
    void Fields(V& v) {
        v("_level", _level);
    }

    Engine::Ref<Level> _level;

private:
    void Reached(Engine::Collider& other);
};
