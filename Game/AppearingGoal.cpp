/*
 * Each late update turns the gap in z between goal and hero into an alpha and writes it to the
 * goal's material, through references that Start looks up once.
 */
#include "Game/AppearingGoal.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Game/Player.h"
#include "Game/ValueMapping.h"

#include <cmath>

namespace Tarnwick {

void AppearingGoal::Start() {
    Player = scene().FindObjectOfType<Tarnwick::Player>();
    goalMat_ = gameObject().GetComponent<Engine::MeshRenderer>();
}

void AppearingGoal::LateUpdate() {
    if (!Player || !Player->RootBone || !GoalZ || !goalMat_) {
        return;
    }
    Engine::Material& material = goalMat_->material();
    const Engine::Color c = material.color();
    Distance = std::abs(GoalZ->position().z - Player->RootBone->position().z);
    Alpha = ValueMapping::Remap(DistanceMap, AlphaMap, Distance);
    // Alpha is on a 0..255 scale and the colour on 0..1, so 127.5 becomes 0.5.
    material.SetColor(Engine::Color(c.r, c.g, c.b, Alpha / 255.0f));
}

} // namespace Tarnwick
