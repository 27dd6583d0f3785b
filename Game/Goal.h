#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/PhysicsEvents.h"

#include <functional>
#include <utility>

namespace Tarnwick {

class Level;

// The level's goal trigger: the hero's collider inside it reports the clear, on entering and every
// physics step it stays. The goal knows its level only as the target of its content field; the
// level it belongs to hands it the report when it starts.
class Goal : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    // Called by the level as it starts: `level` is the level the goal belongs to, `onReached` what
    // the hero reaching the goal does while that level is alive.
    void ManualStart(Engine::Ref<Level> level, std::function<void()> onReached) {
        level_ = std::move(level);
        onReached_ = std::move(onReached);
    }

    void OnTriggerEnter(Engine::Collider& other) override { Reached(other); }
    void OnTriggerStay(Engine::Collider& other) override { Reached(other); }

    // The level the goal belongs to; none before the level starts (unless the content names it).
    const Engine::Ref<Level>& level() const { return level_; }

    template <class V>
    void Fields(V& v) {
        v("_level", level_);
    }

private:
    void Reached(Engine::Collider& other);

    Engine::Ref<Level> level_;
    std::function<void()> onReached_;
};

} // namespace Tarnwick
