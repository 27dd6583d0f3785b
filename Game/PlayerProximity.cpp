/*
 * Keeps the trigger zone on the root body and forwards its enter and exit events to the hero found
 * among the parents, dropping those of the hero's own parts and those below the minimum root
 * speed.
 */
#include "Game/PlayerProximity.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Game/Player.h"

#include <glm/geometric.hpp>

namespace Tarnwick {

std::int32_t PlayerProximity::VelocityLevel(float speed) {
    // Both limits are exclusive: exactly 65 gives 1 and exactly 35 gives 0.
    if (speed > 65.0f) {
        return 2;
    }
    if (speed > 35.0f) {
        return 1;
    }
    return 0;
}

void PlayerProximity::Start() {
    player_ = gameObject().GetComponentInParent<Player>();
}

void PlayerProximity::FixedUpdate() {
    // A kinematic move, so the zone follows the hero through the physics step.
    if (MyRb && RootRB) {
        MyRb->MovePosition(RootRB->position());
    }
}

void PlayerProximity::OnTriggerEnter(Engine::Collider& other) {
    if (!player_ || other.gameObject().CompareTag("Player") || RootSpeed() < minRootVel_) {
        return;
    }
    player_->HandleProximityEnter(other);
}

void PlayerProximity::OnTriggerExit(Engine::Collider& other) {
    if (!player_ || other.gameObject().CompareTag("Player")) {
        return;
    }
    const float speed = RootSpeed();
    // Speed is measured afresh here, so an object met fast but left slowly is not reported.
    if (speed < minRootVel_ || !Trigger) {
        return;
    }
    const glm::vec3 overlapPoint = Trigger->ClosestPoint(other.transform().position());
    player_->HandleProximityExit(other, VelocityLevel(speed), overlapPoint);
}

float PlayerProximity::RootSpeed() const {
    // Without a root body the speed is 0, below the minimum, so neither event gets through.
    return RootRB ? glm::length(RootRB->velocity()) : 0.0f;
}

} // namespace Tarnwick
