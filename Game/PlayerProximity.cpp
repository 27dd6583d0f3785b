#include "Game/PlayerProximity.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Game/Player.h"

#include <glm/geometric.hpp>

std::int32_t PlayerProximity::VelocityLevel(float speed) {
    if (speed > 65.0f) {
        return 2;
    }
    if (speed > 35.0f) {
        return 1;
    }
    return 0;
}

void PlayerProximity::Start() {
    _player = gameObject().GetComponentInParent<Player>();
}

void PlayerProximity::FixedUpdate() {
    // A kinematic move, so the zone follows the hero through the physics step.
    if (MyRb && RootRB) {
        MyRb->MovePosition(RootRB->position());
    }
}

void PlayerProximity::OnTriggerEnter(Engine::Collider& other) {
    if (!_player || other.gameObject().CompareTag("Player") || RootSpeed() < _minRootVel) {
        return;
    }
    _player->HandleProximityEnter(other);
}

void PlayerProximity::OnTriggerExit(Engine::Collider& other) {
    if (!_player || other.gameObject().CompareTag("Player")) {
        return;
    }
    const float speed = RootSpeed();
    if (speed < _minRootVel || !Trigger) {
        return;
    }
    const glm::vec3 overlapPoint = Trigger->ClosestPoint(other.transform().position());
    _player->HandleProximityExit(other, VelocityLevel(speed), overlapPoint);
}

float PlayerProximity::RootSpeed() const {
    return RootRB ? glm::length(RootRB->velocity()) : 0.0f;
}
