// One step of the Verlet rope, taut (the hero's hook line: ten segments, no gravity, next to no
// length) and slack (a hanging rope whose end keeps moving, and one at rest), against the step as it
// was before it learned to lay a taut rope straight and to stop relaxing a settled one, kept below as
// the baseline. Counter `deviation_m`: how far apart the two ropes are drawn when stepped along the
// same end path, as the largest distance from a point of either chain to the other chain (the points
// of a taut chain may sit elsewhere along the same straight line: the tube looks the same).
#include "Engine/Render/VerletRope.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace {

// The step before: integrate, then always relax the constraints the full number of times.
class BaselineRope {
public:
    explicit BaselineRope(int segments)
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
        const glm::vec3 pull = gravity * deltaTime * deltaTime;
        for (std::size_t i = 1; i < last; ++i) {
            const glm::vec3 velocity = (points_[i] - previous_[i]) * damping;
            previous_[i] = points_[i];
            points_[i] += velocity + pull;
        }
        points_.front() = previous_.front() = start;
        points_.back() = previous_.back() = end;
        const float rest = length / static_cast<float>(last);
        for (int iteration = 0; iteration < iterations; ++iteration) {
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

    const std::vector<glm::vec3>& points() const { return points_; }

    float length = 1.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int iterations = 20;
    float damping = 0.98f;

private:
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> previous_;
};

constexpr float kStep = 1.0f / 120.0f;

struct Setup {
    int segments;
    float length;
    glm::vec3 gravity;
    // Where the ends are at step `n`.
    glm::vec3 (*start)(int n);
    glm::vec3 (*end)(int n);
};

// The hand swings forward at 6 m/s under a hook point ahead; the rope is all but zero long.
const Setup kTaut{10,
                  0.04f,
                  {0, 0, 0},
                  [](int n) {
                      const float t = static_cast<float>(n);
                      return glm::vec3(std::sin(0.02f * t), 3.0f + std::cos(0.02f * t), 0.05f * t);
                  },
                  [](int) { return glm::vec3(0, 15, 80); }};
// A rope 3 m long between ends 2 m apart, one end circling.
const Setup kSlack{12,
                   3.0f,
                   {0, -9.81f, 0},
                   [](int n) {
                       const float t = static_cast<float>(n);
                       return glm::vec3(0.3f * std::sin(0.05f * t), 0.3f * std::cos(0.05f * t), 0);
                   },
                   [](int) { return glm::vec3(2, 0, 0); }};
// The same rope with both ends still.
const Setup kResting{
    12, 3.0f, {0, -9.81f, 0}, [](int) { return glm::vec3(0, 0, 0); }, [](int) { return glm::vec3(2, 0, 0); }};

Engine::VerletRope MakeRope(const Setup& setup) {
    Engine::VerletRope rope(setup.segments);
    rope.SetLength(setup.length);
    rope.SetGravity(setup.gravity);
    rope.Reset(setup.start(0), setup.end(0));
    return rope;
}

BaselineRope MakeBaseline(const Setup& setup) {
    BaselineRope rope(setup.segments);
    rope.length = setup.length;
    rope.gravity = setup.gravity;
    rope.Reset(setup.start(0), setup.end(0));
    return rope;
}

float DistanceToChain(const glm::vec3& point, const std::vector<glm::vec3>& chain) {
    float nearest = glm::distance(point, chain.front());
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const glm::vec3 along = chain[i + 1] - chain[i];
        const float squared = glm::dot(along, along);
        const float t =
            squared > 0.0f ? std::clamp(glm::dot(point - chain[i], along) / squared, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, glm::distance(point, chain[i] + along * t));
    }
    return nearest;
}

float ChainGap(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float largest = 0.0f;
    for (const glm::vec3& point : a) {
        largest = std::max(largest, DistanceToChain(point, b));
    }
    for (const glm::vec3& point : b) {
        largest = std::max(largest, DistanceToChain(point, a));
    }
    return largest;
}

// The largest gap between the two ropes as drawn over ten seconds of the same end path.
float Deviation(const Setup& setup) {
    Engine::VerletRope rope = MakeRope(setup);
    BaselineRope baseline = MakeBaseline(setup);
    float largest = 0.0f;
    for (int n = 1; n < 1200; ++n) {
        rope.Step(kStep, setup.start(n), setup.end(n));
        baseline.Step(kStep, setup.start(n), setup.end(n));
        largest = std::max(largest, ChainGap(rope.points(), baseline.points()));
    }
    return largest;
}

template <class MakeFn>
void StepRope(benchmark::State& state, const Setup& setup, MakeFn make) {
    auto rope = make(setup);
    // Past the first second, so the slack rope has settled into its swing or its rest.
    int n = 0;
    for (; n < 120; ++n) {
        rope.Step(kStep, setup.start(n), setup.end(n));
    }
    for (auto _ : state) {
        rope.Step(kStep, setup.start(n), setup.end(n));
        benchmark::DoNotOptimize(rope.points().data());
        ++n;
    }
}

void BM_RopeStepTaut(benchmark::State& state) {
    StepRope(state, kTaut, MakeRope);
    state.counters["deviation_m"] = Deviation(kTaut);
}
void BM_RopeStepTautBaseline(benchmark::State& state) {
    StepRope(state, kTaut, MakeBaseline);
}
void BM_RopeStepSlack(benchmark::State& state) {
    StepRope(state, kSlack, MakeRope);
    state.counters["deviation_m"] = Deviation(kSlack);
}
void BM_RopeStepSlackBaseline(benchmark::State& state) {
    StepRope(state, kSlack, MakeBaseline);
}
void BM_RopeStepResting(benchmark::State& state) {
    StepRope(state, kResting, MakeRope);
    state.counters["deviation_m"] = Deviation(kResting);
}
void BM_RopeStepRestingBaseline(benchmark::State& state) {
    StepRope(state, kResting, MakeBaseline);
}

} // namespace

BENCHMARK(BM_RopeStepTautBaseline);
BENCHMARK(BM_RopeStepTaut);
BENCHMARK(BM_RopeStepSlackBaseline);
BENCHMARK(BM_RopeStepSlack);
BENCHMARK(BM_RopeStepRestingBaseline);
BENCHMARK(BM_RopeStepResting);
