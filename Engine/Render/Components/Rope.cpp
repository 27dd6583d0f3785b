#include "Engine/Render/Components/Rope.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/RopeMesh.h"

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
    const glm::vec3 start = StartPosition();
    const glm::vec3 end = EndPosition();
    // Unseen, the chain only keeps to its ends, laid straight: a rope shown again starts from there at
    // rest. (A hook drawn back into the hand is such a rope: both ends at one point, a chain that
    // never settles and that nobody sees.)
    const RopeMesh* mesh = gameObject().GetComponent<RopeMesh>();
    if (mesh == nullptr || !mesh->isActiveAndEnabled()) {
        rope_.Reset(start, end);
        pending_ = 0.0f;
        return;
    }
    // Fixed sub-steps keep the chain stable whatever the frame time; a long stall is not caught up.
    pending_ = std::min(pending_ + deltaTime, kSubStep * kMaxSubSteps);
    while (pending_ >= kSubStep) {
        rope_.Step(kSubStep, start, end);
        pending_ -= kSubStep;
    }
}

void Rope::LateUpdate() {
    Simulate(scene().time().deltaTime());
}

} // namespace Engine
