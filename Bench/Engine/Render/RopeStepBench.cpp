// One step of the Verlet rope against the step as it was before it learned to lay a taut rope
// straight, to rest between still ends and to relax by diagonals (TestSupport::SequentialVerletRope):
// taut (the hero's hook line), slack (a rope with slack moved as the hero moves the hook: thrown,
// swung under, pulled back into the hand) and resting (both ends still). Counter `deviation_m`: how
// far apart the two ropes are drawn when stepped along the same ten seconds of end path, the largest
// distance from a point of either chain to the other chain. Counter `slack_share`: the share of steps
// with the ends closer than the rope is long.
#include "Engine/Render/VerletRope.h"
#include "Tests/Support/RopeRuns.h"
#include "Tests/Support/SequentialVerletRope.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

namespace {

using TestSupport::RopeRun;

const RopeRun kTaut = TestSupport::HookLineRun();
const RopeRun kSlack = TestSupport::SwingRun();
const RopeRun kResting = TestSupport::RestingRun();

// The largest gap between the two ropes as drawn over ten seconds of the same end path.
float Deviation(const RopeRun& run) {
    auto rope = TestSupport::RopeFor<Engine::VerletRope>(run);
    auto baseline = TestSupport::RopeFor<TestSupport::SequentialVerletRope>(run);
    float largest = 0.0f;
    TestSupport::StepBoth(run, 1200, rope, baseline, [&] {
        largest = std::max(largest, TestSupport::ChainGap(rope.points(), baseline.points()));
    });
    return largest;
}

double SlackShare(const RopeRun& run) {
    const auto slack =
        std::count_if(run.ends.begin(), run.ends.end(), [&](const TestSupport::RopeEnds& ends) {
            return glm::distance(ends.start, ends.end) < run.length;
        });
    return static_cast<double>(slack) / static_cast<double>(run.ends.size());
}

template <class Rope>
void StepRope(benchmark::State& state, const RopeRun& run) {
    auto rope = TestSupport::RopeFor<Rope>(run);
    // Past the first second, so the slack rope has settled into its swing or its rest.
    int n = 0;
    for (; n < 120; ++n) {
        rope.Step(TestSupport::kRopeStep, run.At(n).start, run.At(n).end);
    }
    for (auto _ : state) {
        const TestSupport::RopeEnds& ends = run.At(n);
        rope.Step(TestSupport::kRopeStep, ends.start, ends.end);
        benchmark::DoNotOptimize(rope.points().data());
        ++n;
    }
}

using Engine::VerletRope;
using TestSupport::SequentialVerletRope;

void BM_RopeStepTaut(benchmark::State& state) {
    StepRope<VerletRope>(state, kTaut);
    state.counters["deviation_m"] = Deviation(kTaut);
}
void BM_RopeStepTautBaseline(benchmark::State& state) {
    StepRope<SequentialVerletRope>(state, kTaut);
}
void BM_RopeStepSlack(benchmark::State& state) {
    StepRope<VerletRope>(state, kSlack);
    state.counters["deviation_m"] = Deviation(kSlack);
    state.counters["slack_share"] = SlackShare(kSlack);
}
void BM_RopeStepSlackBaseline(benchmark::State& state) {
    StepRope<SequentialVerletRope>(state, kSlack);
}
void BM_RopeStepResting(benchmark::State& state) {
    StepRope<VerletRope>(state, kResting);
    state.counters["deviation_m"] = Deviation(kResting);
}
void BM_RopeStepRestingBaseline(benchmark::State& state) {
    StepRope<SequentialVerletRope>(state, kResting);
}

} // namespace

BENCHMARK(BM_RopeStepTautBaseline);
BENCHMARK(BM_RopeStepTaut);
BENCHMARK(BM_RopeStepSlackBaseline);
BENCHMARK(BM_RopeStepSlack);
BENCHMARK(BM_RopeStepRestingBaseline);
BENCHMARK(BM_RopeStepResting);
