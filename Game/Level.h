#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Game/Goal.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Tarnwick {

class Player;
struct HeroSettings;

// The root of one level: its end state, the hero found in its tree and the level's hook points by
// side. The scene driver creates it, starts it, feeds it input every frame and physics step, and
// replaces the whole instance for the next attempt, so a level ends at most once.
class Level : public Engine::Behaviour {
public:
    // Editor-set: the level's goal trigger.
    Engine::Ref<Tarnwick::Goal> Goal;

    // Every active hook point of the scene at the start, by world z (ties in scene order), and split
    // by side: x > 0 is the right, the rest the left. Both sides stay sorted by z.
    std::vector<Engine::Ref<Engine::Transform>> HookableAll;
    std::vector<Engine::Ref<Engine::Transform>> HookableLeft;
    std::vector<Engine::Ref<Engine::Transform>> HookableRight;
    // The child "HookPoints": where the hero puts the hook points it creates; none puts them at the
    // scene's top level.
    Engine::Ref<Engine::Transform> HookPoints;

    // Called once by the driver right after the level is placed in the scene; the hero gets
    // `hero`, and the goal a report that clears this level.
    void ManualStart(const HeroSettings& hero);
    void ManualUpdate(float deltaTime, bool pointerDown, glm::vec2 pointerPos, glm::vec2 pointerNormalized);
    void ManualFixedUpdate(float deltaTime, bool pointerDown, glm::vec2 pointer);

    // Clears the level and catches its hero: after the goal the hero comes to rest, crash-free.
    void ForceClear();
    // Ends the level without clearing it; an earlier clear still counts.
    void LoseLevel() { end_ = true; }

    bool End() const { return end_; }
    bool Cleared() const { return cleared_; }
    // How far the hero has come from where it started towards the goal along z, from 0 to 1; 1 once
    // cleared, 0 without a hero or a goal ahead of it.
    float Progress() const;
    // The hero found at the start; null for a level without one.
    Tarnwick::Player* Player() const { return player_.get(); }

    template <class V>
    void Fields(V& v) {
        v("Goal", Goal);
    }

private:
    void CollectHookPoints();

    bool end_ = false;
    bool cleared_ = false;
    Engine::Ref<Tarnwick::Player> player_;
    float startZ_ = 0.0f;
};

} // namespace Tarnwick
