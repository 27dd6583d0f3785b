#include "Engine/Physics/Rigidbody.h"
#include "Game/Player.h"

namespace Tarnwick {

namespace {
// Velocity is divided by (1 + drag·dt) every step: at 0.02 s steps a body keeps 1/1.24 of its speed
// per step, so even a top-speed swing comes to rest within about a second, some ten metres on.
constexpr float catchDrag = 12.0f;
constexpr float catchAngularDrag = 12.0f;
} // namespace

void Player::Catch() {
    if (caught_) {
        return;
    }
    caught_ = true;
    if (!RootBone) {
        return;
    }
    // The root bone's own body and every body under it: the whole rig hangs where it stops.
    for (Engine::Rigidbody* body : RootBone->gameObject().GetComponentsInChildren<Engine::Rigidbody>()) {
        body->SetDrag(catchDrag);
        body->SetAngularDrag(catchAngularDrag);
        body->SetUseGravity(false);
    }
}

} // namespace Tarnwick
