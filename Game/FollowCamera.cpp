#include "Game/FollowCamera.h"

#include "Engine/Core/GameObject.h"
#include "Game/ValueMapping.h"

#include <algorithm>

namespace Tarnwick {

void FollowCamera::ManualStart(Engine::Transform& follow) {
    FollowTransform = follow;
    playerRootRb = follow.gameObject().GetComponent<Engine::Rigidbody>();
    transform().SetPosition(follow.position());
}

void FollowCamera::ManualUpdate(float dt) {
    if (!FollowTransform) {
        return;
    }
    const float forwardSpeed = playerRootRb ? playerRootRb->velocity().z : 0.0f;
    const float t = ValueMapping::InverseLerp(velocityMap.x, velocityMap.y, forwardSpeed);
    const glm::vec3 target(0.0f, 0.0f, ValueMapping::Lerp(cameraZMap, t));
    // Frame-rate dependent on purpose: a sixth of the gap per frame at 60 fps, a jump at 10 fps.
    const float k = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    speedOffset += (target - speedOffset) * k;
    transform().SetPosition(FollowTransform->position() + offset + speedOffset);
}

} // namespace Tarnwick
