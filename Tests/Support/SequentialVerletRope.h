#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace TestSupport {

// The Verlet rope step in its plainest form, kept to hold the engine's rope against: integrate, then
// relax every constraint in order from the start of the chain, the full number of sweeps, every step,
// taut or slack, moving or still. The engine's rope must draw the same chain along the same end path.
class SequentialVerletRope {
public:
    explicit SequentialVerletRope(int segments)
        : points_(static_cast<std::size_t>(segments + 1)), previous_(points_.size()) {}

    void Reset(const glm::vec3& start, const glm::vec3& end) {
        const std::size_t last = points_.size() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            points_[i] = glm::mix(start, end, static_cast<float>(i) / static_cast<float>(last));
        }
        previous_ = points_;
    }

    void Step(float deltaTime, const glm::vec3& start, const glm::vec3& end) {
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

    void SetLength(float length) { length_ = length; }
    void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }
    const std::vector<glm::vec3>& points() const { return points_; }

private:
    float length_ = 1.0f;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    int iterations_ = 20;
    float damping_ = 0.98f;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> previous_;
};

} // namespace TestSupport
