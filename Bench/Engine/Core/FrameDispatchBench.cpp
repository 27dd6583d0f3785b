// One frame of a scene whose behaviours mostly do nothing per frame: N behaviours, of which a fixed
// ten update; the rest sit under deactivated groups or define no per-frame callback at all. Baseline
// in the same run: the ten updaters alone. The frame should cost about the same at every N: the
// dispatch visits the behaviours that update, not the ones that merely exist.
#include "Engine/Core/Scene.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using namespace Engine;

constexpr int kUpdaters = 10;
constexpr int kDepth = 4; // every behaviour sits this deep, so activity is a question about ancestors

class Ticker final : public Behaviour {
public:
    std::int64_t ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
};

// Takes part in the scene (it is awoken and enabled) but has nothing to do per frame.
class Idle final : public Behaviour {
public:
    bool awake = false;
    void Awake() override { awake = true; }
};

GameObject& Chain(Scene& scene, Transform* parent, const std::string& name) {
    GameObject* at = &scene.CreateGameObject(name, parent);
    for (int level = 1; level < kDepth; ++level) {
        at = &scene.CreateGameObject(name, &at->transform());
    }
    return *at;
}

// `others` behaviours besides the updaters: every other one an Idle, the rest Tickers under a
// deactivated group.
void Populate(Scene& scene, int others) {
    GameObject& live = scene.CreateGameObject("Live");
    for (int i = 0; i < kUpdaters; ++i) {
        Chain(scene, &live.transform(), "Updater").AddComponent<Ticker>();
    }
    GameObject& idle = scene.CreateGameObject("Idle");
    GameObject& parked = scene.CreateGameObject("Parked");
    for (int i = 0; i < others; ++i) {
        if (i % 2 == 0) {
            Chain(scene, &idle.transform(), "Idle").AddComponent<Idle>();
        } else {
            Chain(scene, &parked.transform(), "Parked").AddComponent<Ticker>();
        }
    }
    scene.Frame(1.0 / 60.0); // starts everyone while all are active
    parked.SetActive(false);
}

void RunFrames(benchmark::State& state, Scene& scene) {
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(scene.objectCount());
}

void BM_FrameOfTenUpdaters(benchmark::State& state) {
    Scene scene;
    Populate(scene, 0);
    RunFrames(state, scene);
}
BENCHMARK(BM_FrameOfTenUpdaters)->Unit(benchmark::kMicrosecond);

// N behaviours in all, ten of them updating. Complexity() prints the fitted growth over the sweep.
void BM_FrameAmongIdleBehaviours(benchmark::State& state) {
    const auto total = static_cast<int>(state.range(0));
    Scene scene;
    Populate(scene, total - kUpdaters);
    RunFrames(state, scene);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameAmongIdleBehaviours)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
