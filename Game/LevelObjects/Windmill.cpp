/*
 * Each physics step turns the blade body by speed times step length: 90 degrees per second over
 * 0.02 s gives 1.8 degrees, negative unless isReverse is set.
 */
#include "Game/LevelObjects/Windmill.h"

#include "Engine/Core/Scene.h"

#include <glm/gtc/quaternion.hpp>

namespace Tarnwick {

void Windmill::FixedUpdate() {
    if (!BladeRB) {
        return;
    }
    float angle = scene().time().fixedDeltaTime() * RotateSpeed;
    if (!isReverse) {
        angle = -angle;
    }
    const glm::quat step = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f));
    BladeRB->MoveRotation(BladeRB->rotation() * step);
}

} // namespace Tarnwick
