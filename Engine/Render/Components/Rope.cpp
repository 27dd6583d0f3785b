#include "Engine/Render/Components/Rope.h"

#include "Engine/Core/Scene.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr float kSubStep = 1.0f / 120.0f;
constexpr int kMaxSubSteps = 8;
} // namespace

void Rope::Awake() {
    rope_ = VerletRope(segments_);
    rope_.SetLength(length_);
    rope_.SetIterations(iterations_);
    rope_.SetGravity(gravity_);
    rope_.Reset(StartPosition(), EndPosition());
}

glm::vec3 Rope::StartPosition() const {
    return startPoint_ ? startPoint_->position() : transform().position();
}

glm::vec3 Rope::EndPosition() const {
    return endPoint_ ? endPoint_->position() : StartPosition();
}

void Rope::Simulate(float deltaTime) {
    // Fixed sub-steps keep the chain stable whatever the frame time; a long stall is not caught up.
    pending_ = std::min(pending_ + deltaTime, kSubStep * kMaxSubSteps);
    const glm::vec3 start = StartPosition();
    const glm::vec3 end = EndPosition();
    while (pending_ >= kSubStep) {
        rope_.Step(kSubStep, start, end);
        pending_ -= kSubStep;
    }
}

void Rope::LateUpdate() {
    Simulate(scene().time().deltaTime());
}

} // namespace Engine
