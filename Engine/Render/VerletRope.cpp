#include "Engine/Render/VerletRope.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

namespace {
// A chain whose free points each moved less than this in a step (metres) is at rest. The relaxation
// lets a hanging chain creep towards its shape by ever smaller steps; stopping at 2 µm a step leaves it
// within about 0.15 mm of where it would end up, a fiftieth of a pixel on a phone seen from the game's
// camera. (Much below that, the rounding of the positions would keep the chain from ever stopping.)
constexpr float kSettled = 2e-6f;

// Pulls points `i` and `i + 1` back to `rest` apart. A pinned end does not move; a free point next to
// one takes the whole correction.
template <bool FirstPinned, bool SecondPinned>
void Constrain(std::vector<glm::vec3>& points, std::size_t i, float rest) {
    const glm::vec3 delta = points[i + 1] - points[i];
    const float distance = glm::length(delta);
    if (distance < 1e-9f) {
        return;
    }
    const glm::vec3 correction = delta * ((distance - rest) / distance);
    if constexpr (FirstPinned) {
        points[i + 1] -= correction;
    } else if constexpr (SecondPinned) {
        points[i] += correction;
    } else {
        points[i] += correction * 0.5f;
        points[i + 1] -= correction * 0.5f;
    }
}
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
    const std::size_t constraints = points_.size() - 1;
    if (constraints < 2) {
        return; // one segment: both its points are pinned ends
    }
    const float rest = length_ / static_cast<float>(constraints);
    // Each sweep relaxes the constraints in order from the start of the chain, on the positions the
    // sweep before left. Run sweep after sweep, every constraint waits for the one just before it (a
    // square root and a division). Yet constraint i of sweep k needs only constraint i - 1 of its own
    // sweep and constraint i + 1 of the sweep before, and constraints with the same i + 2k share no
    // point: visiting them by these diagonals does the same arithmetic on the same values, in an order
    // that lets the processor overlap the constraints of a diagonal. The longest wait falls from
    // sweeps times constraints to constraints plus twice the sweeps.
    const std::size_t sweeps = static_cast<std::size_t>(iterations_);
    const std::size_t diagonals = constraints + 2 * (sweeps - 1);
    for (std::size_t diagonal = 0; diagonal < diagonals; ++diagonal) {
        // The sweeps on this diagonal, latest first (the constraint nearest the start first).
        const std::size_t latest = std::min(sweeps - 1, diagonal / 2);
        const std::size_t earliest = diagonal + 1 < constraints ? 0 : (diagonal + 2 - constraints) / 2;
        std::size_t i = diagonal - 2 * latest;
        std::size_t count = latest - earliest + 1;
        if (i == 0) {
            Constrain<true, false>(points_, 0, rest);
            i += 2;
            --count;
        }
        const bool reachesEnd = count > 0 && i + 2 * (count - 1) == constraints - 1;
        const std::size_t middle = reachesEnd ? count - 1 : count;
        for (std::size_t n = 0; n < middle; ++n, i += 2) {
            Constrain<false, false>(points_, i, rest);
        }
        if (reachesEnd) {
            Constrain<false, true>(points_, i, rest);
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
