#include "Engine/Render/VerletRope.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {

namespace {
// Corrections and motions below this, in metres, are too small to show on any screen.
constexpr float kSettled = 1e-5f;
} // namespace

VerletRope::VerletRope(int segments)
    : points_(static_cast<std::size_t>(std::max(segments, 1) + 1)), previous_(points_.size()) {}

void VerletRope::Reset(const glm::vec3& start, const glm::vec3& end) {
    const std::size_t last = points_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        points_[i] = glm::mix(start, end, static_cast<float>(i) / static_cast<float>(last));
    }
    previous_ = points_;
    resting_ = false;
}

void VerletRope::Step(float deltaTime, const glm::vec3& start, const glm::vec3& end) {
    const bool endsStill = points_.front() == start && points_.back() == end;
    if (glm::distance(start, end) >= length_) {
        LayStraight(start, end);
        resting_ = false;
        return;
    }
    if (resting_ && endsStill) {
        return;
    }
    const std::size_t last = points_.size() - 1;
    const glm::vec3 pull = gravity_ * deltaTime * deltaTime;
    for (std::size_t i = 1; i < last; ++i) {
        const glm::vec3 velocity = (points_[i] - previous_[i]) * damping_;
        previous_[i] = points_[i];
        points_[i] += velocity + pull;
    }
    points_.front() = previous_.front() = start;
    points_.back() = previous_.back() = end;
    Relax();
    resting_ = endsStill && LargestMove() < kSettled;
}

void VerletRope::LayStraight(const glm::vec3& start, const glm::vec3& end) {
    // The points keep their motion (the line's move this step) for when the rope goes slack again.
    const std::size_t last = points_.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        previous_[i] = points_[i];
        points_[i] = glm::mix(start, end, static_cast<float>(i) / static_cast<float>(last));
    }
    points_.front() = previous_.front() = start;
    points_.back() = previous_.back() = end;
}

void VerletRope::Relax() {
    const std::size_t last = points_.size() - 1;
    const float rest = length_ / static_cast<float>(last);
    for (int iteration = 0; iteration < iterations_; ++iteration) {
        float largest = 0.0f;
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
            largest = std::max(largest, std::abs(distance - rest));
            if (firstPinned) {
                points_[i + 1] -= correction;
            } else if (secondPinned) {
                points_[i] += correction;
            } else {
                points_[i] += correction * 0.5f;
                points_[i + 1] -= correction * 0.5f;
            }
        }
        if (largest < kSettled) {
            break;
        }
    }
}

float VerletRope::LargestMove() const {
    float largest = 0.0f;
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        largest = std::max(largest, glm::distance(points_[i], previous_[i]));
    }
    return largest;
}

float VerletRope::currentLength() const {
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        total += glm::distance(points_[i], points_[i + 1]);
    }
    return total;
}

} // namespace Engine
