// Allocations in steady frames of the shipped game: the main scene on a shipped level, idle (no finger
// on the screen) and while the autoplay bot plays. Only frames without a level load count, and the
// first frames after a load are left out too (new components start in them). The frame of a clear is
// a level boundary as well: it commits the save record and sends the level's end reports, work done
// once per level like a load; it is not counted as steady but reported on its own (every frame after
// it, confetti, panel and interstitial among them, counts). Counters: allocations and bytes per frame
// of the thread that steps the frames (goal: 0), the same counting every thread (workers preloading
// the next level among them), how many frames were counted, and the allocations of a clear frame on
// average with how many there were. Each iteration is one frame.
#include "Bench/Support/AllocationCounter.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Main.h"
#include "Game/RegisterGameComponents.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Tarnwick;

namespace {

// Frames after a load whose allocations belong to it: the new level's components start there.
constexpr std::int64_t kSettleFrames = 3;

// The main scene on Level4 (position 3 of level table "2"), stepped until play has settled.
struct SteadyGame {
    Engine::TestRuntime runtime;
    Main* main = nullptr;

    SteadyGame() {
        Engine::Scene& scene = runtime.scene();
        Engine::Resources& resources = Engine::Resources::Of(scene);
        RegisterGameComponents(resources);
        scene.AddService(std::make_unique<Velkor::HyperCasual::AbTestOverrides>(
            Velkor::HyperCasual::AbTestOverrides{{{"LevelTable", "2"}}}));
        runtime.runtime().preferences().SetInt(Main::levelIndexKey, 3);
        scene.Instantiate(*resources.Load<Engine::Template>("Scenes/Main"));
        runtime.Step(120);
        main = scene.FindObjectOfType<Main>();
    }
};

// Steps one frame per iteration; a frame counts when no load happened in it or in the frames just
// before it.
// With TARNWICK_ALLOC_TRACE set, the stacks of the counted frames' allocations are printed after the
// run, to find their sites.
void CountSteadyFrames(benchmark::State& state, SteadyGame& game) {
    const bool trace = std::getenv("TARNWICK_ALLOC_TRACE") != nullptr;
    TestSupport::AllocationTally counted;
    TestSupport::AllocationTally countedAllThreads;
    TestSupport::AllocationTally atClears;
    std::int64_t frames = 0;
    std::int64_t loads = game.main->levelLoadCount();
    std::int64_t clears = game.main->levelClearCount();
    std::int64_t clearFrames = 0;
    std::int64_t sinceLoad = kSettleFrames;
    for (auto _ : state) {
        const TestSupport::AllocationTally before = TestSupport::AllocationsOfThisThread();
        const TestSupport::AllocationTally beforeAllThreads = TestSupport::AllocationsSoFar();
        const std::size_t traceMark = TestSupport::TraceMark();
        TestSupport::TraceAllocations(trace);
        game.runtime.Step();
        TestSupport::TraceAllocations(false);
        const TestSupport::AllocationTally made = TestSupport::AllocationsOfThisThread() - before;
        const TestSupport::AllocationTally madeAllThreads =
            TestSupport::AllocationsSoFar() - beforeAllThreads;
        if (game.main->levelLoadCount() != loads) {
            loads = game.main->levelLoadCount();
            sinceLoad = 0;
            TestSupport::DropTracesSince(traceMark);
            continue;
        }
        if (game.main->levelClearCount() != clears) {
            clears = game.main->levelClearCount();
            atClears.count += made.count;
            atClears.bytes += made.bytes;
            ++clearFrames;
            TestSupport::DropTracesSince(traceMark);
            continue;
        }
        if (++sinceLoad <= kSettleFrames) {
            TestSupport::DropTracesSince(traceMark);
            continue;
        }
        counted.count += made.count;
        counted.bytes += made.bytes;
        countedAllThreads.count += madeAllThreads.count;
        countedAllThreads.bytes += madeAllThreads.bytes;
        ++frames;
    }
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(counted.count) * perFrame;
    state.counters["bytes_per_frame"] = static_cast<double>(counted.bytes) * perFrame;
    state.counters["allocs_all_threads"] = static_cast<double>(countedAllThreads.count) * perFrame;
    state.counters["bytes_all_threads"] = static_cast<double>(countedAllThreads.bytes) * perFrame;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["clear_frames"] = static_cast<double>(clearFrames);
    state.counters["allocs_per_clear"] =
        clearFrames > 0 ? static_cast<double>(atClears.count) / static_cast<double>(clearFrames) : 0.0;
    if (trace) {
        TestSupport::PrintAllocationSites();
    }
    state.SetLabel(TestSupport::CountsMalloc() ? "malloc and new" : "operator new only (sanitizer build)");
}

void BM_SteadyFrameIdle(benchmark::State& state) {
    SteadyGame game;
    CountSteadyFrames(state, game);
}
BENCHMARK(BM_SteadyFrameIdle)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameBotPlays(benchmark::State& state) {
    SteadyGame game;
    game.runtime.scene().CreateGameObject("Bot").AddComponent<AutoplayBot>(
        AutoplayBot::Options{.levels = 1 << 30});
    game.runtime.Step(kSettleFrames);
    CountSteadyFrames(state, game);
}
BENCHMARK(BM_SteadyFrameBotPlays)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
