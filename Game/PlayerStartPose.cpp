#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/Player.h"

namespace Tarnwick {

// The level places the rig standing on its floor. Left free, the bodies' weight ahead of the root
// tips it onto its face before the player has done anything, so until the first press the root may
// fall and slide but not turn, and every body starts at rest.
void Player::HoldStartPose() {
    for (Engine::Rigidbody* body : gameObject().GetComponentsInChildren<Engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (Engine::Rigidbody* root = rootRb_.get(); root != nullptr && !startConstraints_) {
        startConstraints_ = root->constraints();
        root->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    }
}

void Player::ReleaseStartPose() {
    if (!startConstraints_) {
        return;
    }
    if (Engine::Rigidbody* root = rootRb_.get()) {
        root->SetConstraints(*startConstraints_);
    }
    startConstraints_.reset();
}

} // namespace Tarnwick
