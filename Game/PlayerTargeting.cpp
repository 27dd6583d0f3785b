#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Game/HookPoint.h"
#include "Game/Player.h"

namespace Tarnwick {

namespace {
// How far a ray looks for scenery, and where a hook point goes when it meets none.
constexpr float AimRange = 100.0f;
constexpr float AimDistanceInTheOpen = 65.0f;
} // namespace

void Player::MakeHookPoints() {
    if (hookPointPrefab_ == nullptr) {
        return;
    }
    // Made with the level rather than at each hand's first press, so play itself creates no objects;
    // hidden until the hand aims (their Start would hide them only a frame later).
    for (GrapplingHook* hook : {&Left, &Right}) {
        if (hook->ownHookPoint) {
            continue;
        }
        Engine::GameObject& created = scene().Instantiate(*hookPointPrefab_, hookPoints_.get());
        if (auto* point = created.GetComponent<HookPoint>()) {
            point->ToggleIndicator(false);
        }
        hook->ownHookPoint = created.transform();
    }
}

void Player::RaycastHookTarget(GrapplingHook& hook, glm::vec2 pointerPos) {
    if (!mainCamera_) {
        return;
    }
    // A twentieth of the screen above the finger, so the finger does not cover the aim.
    const float screenHeight = static_cast<float>(mainCamera_->pixelHeight());
    const glm::vec2 screenPoint(pointerPos.x, pointerPos.y + screenHeight / 20.0f);
    const Engine::Ray ray = mainCamera_->ScreenPointToRay(screenPoint);
    // The hero and existing hook points never stop the ray.
    const Engine::LayerMask mask = ~Engine::Layers::GetMask("Player", "HookPoint");
    const auto hit = Engine::PhysicsWorld::Of(scene()).Raycast(ray.origin, ray.direction, AimRange, mask);
    glm::vec3 point;
    if (hit) {
        scene().log().Info(hit->collider->gameObject().name());
        point = hit->point;
    } else {
        point = ray.GetPoint(AimDistanceInTheOpen);
    }
    if (OnHookAimed) {
        OnHookAimed(hit ? hit->collider : nullptr, point);
    }
    if (hookPointPrefab_ == nullptr) {
        return;
    }
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    if (Engine::Transform* own = hook.ownHookPoint.get()) {
        // The hand's point is hidden or out of use by now (the other hand has thrown since, and the
        // retract hid its indicator): it moves to the new aim.
        own->SetPositionAndRotation(point, upright);
    } else {
        // Only when the point made with the level is gone.
        Engine::GameObject& created =
            scene().Instantiate(*hookPointPrefab_, point, upright, hookPoints_.get());
        hook.ownHookPoint = created.transform();
    }
    hook.NextTarget = hook.ownHookPoint;
}

} // namespace Tarnwick
