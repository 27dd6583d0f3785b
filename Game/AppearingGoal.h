#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Components/MeshRenderer.h"

#include <glm/vec2.hpp>

namespace Tarnwick {

class Player;

// Fades the goal in (or out) with the hero's distance to it along the level, so the finish line
// appears as the hero draws near. Runs on its own after all frame updates.
class AppearingGoal : public Engine::Behaviour {
public:
    float Distance = 0.0f;
    float Alpha = 0.0f; // 0..255
    glm::vec2 DistanceMap{0.0f};
    glm::vec2 AlphaMap{0.0f};
    Engine::Ref<Engine::Transform> GoalZ;
    Engine::Ref<Tarnwick::Player> Player;

    void Start() override;
    void LateUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("DistanceMap", DistanceMap);
        v("AlphaMap", AlphaMap);
        v("GoalZ", GoalZ);
    }

private:
    // The renderer whose own material instance fades (`material()`), so other goals keep theirs.
    Engine::Ref<Engine::MeshRenderer> goalMat_;
};

} // namespace Tarnwick
