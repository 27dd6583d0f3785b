#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// A rope as a chain of point masses joined by distance constraints, its two ends pinned. Each step
// moves the free points by Verlet integration under gravity and then relaxes the constraints a few
// times. When the ends stand further apart than the rope is long, the chain runs straight between
// them (it cannot pull its pinned ends): that line is the one solution of the constraints, so a taut
// step lays it out at once instead of relaxing towards it. A chain at rest between ends that stay put
// is not stepped at all.
class VerletRope {
public:
    explicit VerletRope(int segments = 12);

    // Lays the chain out straight from `start` to `end`, at rest.
    void Reset(const glm::vec3& start, const glm::vec3& end);
    void Step(float deltaTime, const glm::vec3& start, const glm::vec3& end);

    float length() const { return length_; }
    void SetLength(float length) {
        const float kept = length < 0.0f ? 0.0f : length;
        resting_ = resting_ && kept == length_;
        length_ = kept;
    }
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity) {
        gravity_ = gravity;
        resting_ = false;
    }
    int iterations() const { return iterations_; }
    void SetIterations(int iterations) { iterations_ = iterations < 1 ? 1 : iterations; }
    // Share of velocity kept per step (1 keeps all).
    float damping() const { return damping_; }
    void SetDamping(float damping) { damping_ = damping; }

    const std::vector<glm::vec3>& points() const { return points_; }
    // The length along the chain as it lies now.
    float currentLength() const;
    // Whether the last step found the chain at rest between unmoved ends (and so skipped it).
    bool resting() const { return resting_; }

private:
    void LayStraight(const glm::vec3& start, const glm::vec3& end);
    // Relaxes every constraint `iterations` times, start to end, each time on the positions the time
    // before left (Gauss-Seidel).
    void Relax();
    // The largest distance a free point moved in the last step.
    float LargestMove() const;

    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> previous_;
    float length_ = 1.0f;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    int iterations_ = 20;
    float damping_ = 0.98f;
    bool resting_ = false;
};

} // namespace Engine
