#include "Engine/Render/VerletRope.h"

#include <algorithm>

namespace Engine {

VerletRope::VerletRope(int segments)
    : points_(static_cast<std::size_t>(std::max(segments, 1) + 1)), previous_(points_.size()) {}

void VerletRope::Reset(const glm::vec3& start, const glm::vec3& end) {
    const std::size_t last = points_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        points_[i] = glm::mix(start, end, static_cast<float>(i) / static_cast<float>(last));
    }
    previous_ = points_;
}

void VerletRope::Step(float deltaTime, const glm::vec3& start, const glm::vec3& end) {
    const std::size_t last = points_.size() - 1;
    const glm::vec3 pull = gravity_ * deltaTime * deltaTime;
    for (std::size_t i = 1; i < last; ++i) {
        const glm::vec3 velocity = (points_[i] - previous_[i]) * damping_;
        previous_[i] = points_[i];
        points_[i] += velocity + pull;
    }
    points_.front() = previous_.front() = start;
    points_.back() = previous_.back() = end;

    const float rest = length_ / static_cast<float>(last);
    for (int iteration = 0; iteration < iterations_; ++iteration) {
        for (std::size_t i = 0; i < last; ++i) {
            const glm::vec3 delta = points_[i + 1] - points_[i];
            const float distance = glm::length(delta);
            if (distance < 1e-9f) {
                continue;
            }
            const glm::vec3 correction = delta * ((distance - rest) / distance);
            // Pinned ends do not move; a free point next to one takes the whole correction.
            const bool firstPinned = i == 0;
            const bool secondPinned = i + 1 == last;
            if (firstPinned && secondPinned) {
                continue;
            }
            if (firstPinned) {
                points_[i + 1] -= correction;
            } else if (secondPinned) {
                points_[i] += correction;
            } else {
                points_[i] += correction * 0.5f;
                points_[i + 1] -= correction * 0.5f;
            }
        }
    }
}

float VerletRope::currentLength() const {
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        total += glm::distance(points_[i], points_[i + 1]);
    }
    return total;
}

} // namespace Engine
