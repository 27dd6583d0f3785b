/*
 * Eases a height toward its target and places the camera from it.
 */
#include "Samples/Stacker/Game/RisingCamera.h"

#include "Engine/Core/Transform.h"

#include <cmath>

namespace Stacker {

void RisingCamera::Snap() {
    height_ = targetHeight_;
    Place();
}

void RisingCamera::ManualUpdate(float dt) {
    // The exponential makes the glide independent of frame rate: at rate 4, a quarter second
    // closes about 63% of the gap.
    height_ += (targetHeight_ - height_) * (1.0f - std::exp(-followRate * dt));
    Place();
}

void RisingCamera::Place() {
    const glm::vec3 focus(0.0f, height_ + focusAbove, 0.0f);
    transform().SetPosition(focus - transform().forward() * distance);
}

} // namespace Stacker
