#include "Game/AppearingGoal.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Game/Player.h"
#include "Game/ValueMapping.h"

#include <cmath>

void AppearingGoal::Start() {
    Player = scene().FindObjectOfType<::Player>();
    _goalMat = gameObject().GetComponent<Engine::MeshRenderer>();
}

void AppearingGoal::LateUpdate() {
    if (!Player || !Player->RootBone || !GoalZ || !_goalMat) {
        return;
    }
    Engine::Material& material = _goalMat->material();
    const Engine::Color c = material.color();
    Distance = std::abs(GoalZ->position().z - Player->RootBone->position().z);
    Alpha = ValueMapping::Remap(DistanceMap, AlphaMap, Distance);
    material.SetColor(Engine::Color(c.r, c.g, c.b, Alpha / 255.0f));
}
