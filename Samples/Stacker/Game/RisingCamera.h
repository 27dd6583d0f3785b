#pragma once

#include "Engine/Core/Behaviour.h"

#include <glm/vec3.hpp>

namespace Stacker {

// Keeps the camera on the top of the stack: it looks along its own (content-set) rotation at a point
// `focusAbove` over the stack's top, from `distance` away, and glides up as the stack grows (and down
// to the base when a new run starts). The scene driver steps it after the tower.
class RisingCamera : public Engine::Behaviour {
public:
    // Editor-set.
    float distance = 20.0f;
    float focusAbove = 1.0f;
    // How quickly it closes the gap to the wanted height, per second (exponential).
    float followRate = 4.0f;

    template <class V>
    void Fields(V& v) {
        v("distance", distance);
        v("focusAbove", focusAbove);
        v("followRate", followRate);
    }

    void SetTargetHeight(float height) { targetHeight_ = height; }
    // Puts the camera at the target height at once.
    void Snap();
    void ManualUpdate(float dt);

    float height() const { return height_; }

private:
    void Place();

    float targetHeight_ = 0.0f;
    float height_ = 0.0f;
};

} // namespace Stacker
