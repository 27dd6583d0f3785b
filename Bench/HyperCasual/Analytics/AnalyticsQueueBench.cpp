// Queueing and forwarding analytics events: the casual-game layer's queue, the app-analytics wrapper
// and the local SDK's event store, against a wrapper that only counts (the queue's own cost).
#include "Engine/Core/Scene.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Analytics/FirebaseWrapper.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "Sdk/Analytics/LocalAppAnalytics.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Tests/Support/TempDirectory.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

using namespace Velkor::HyperCasual;
using Param = Analytics::Param;

namespace {

constexpr int kEvents = 100000;

std::shared_ptr<spdlog::logger> QuietLogger() {
    return std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>());
}

// A level-end event as the system service builds it: a name and three float parameters.
void AddLevelEnd(Analytics& analytics, int i) {
    const double t = i * 0.001;
    analytics.AddEvent(std::string("qv_level_end"), {Param("level_time", t), Param("avg_frame_time", 0.016),
                                                     Param("total_play_time", t * 10)});
}

class CountingWrapper final : public IFirebaseWrapper {
public:
    bool Initializing() const override { return initializing; }
    bool Ready() const override { return !initializing; }
    void SendEvent(const Analytics::Event& data) override { sent += data.Parameters().size(); }
    void SendUserProperty(const Analytics::UserProperty&) override {}
    bool initializing = true;
    std::size_t sent = 0;
};

// A scene with the attribution wrapper (no SDK: revenue is not part of this path), the local
// app-analytics SDK over an event store in a fresh directory, and its wrapper, checked and ready.
struct LocalPipeline {
    LocalPipeline() {
        store = std::make_unique<Sdk::EventStore>(directory.path());
        sdk = std::make_unique<Sdk::LocalAppAnalytics>(*store, queue);
        firebase = std::make_unique<FirebaseWrapper>(false, sdk.get(), scene.log(), scene.time());
        queue.WaitForBackgroundWork();
        queue.Pump();
    }
    ~LocalPipeline() {
        firebase.reset();
        sdk.reset();
        store.reset();
    }

    TestSupport::TempDirectory directory{"tarnwick-bench"};
    Engine::Scene scene{QuietLogger()};
    AdjustWrapper& adjust = scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
    Sdk::MainThreadQueue queue;
    std::unique_ptr<Sdk::EventStore> store;
    std::unique_ptr<Sdk::LocalAppAnalytics> sdk;
    std::unique_ptr<FirebaseWrapper> firebase;
};

// Baseline: the queue alone, 100,000 events queued while the wrapper initialises, then drained into a
// wrapper that only counts.
void BM_QueueThenDrainToCountingWrapper(benchmark::State& state) {
    Engine::Scene scene{QuietLogger()};
    AdjustWrapper& adjust = scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
    for (auto _ : state) {
        CountingWrapper wrapper;
        Analytics analytics(adjust, scene.log());
        analytics.SetFirebase(wrapper);
        for (int i = 0; i < kEvents; ++i) {
            AddLevelEnd(analytics, i);
        }
        wrapper.initializing = false;
        analytics.ManualUpdate();
        benchmark::DoNotOptimize(wrapper.sent);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_QueueThenDrainToCountingWrapper)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 events queued before the wrapper is ready, then forwarded through it into the local SDK,
// whose writer thread commits them in the background.
void BM_QueueThenForwardToLocalSdk(benchmark::State& state) {
    LocalPipeline pipeline;
    for (auto _ : state) {
        CountingWrapper holding; // holds the queue until the real wrapper is attached
        Analytics analytics(pipeline.adjust, pipeline.scene.log());
        analytics.SetFirebase(holding);
        for (int i = 0; i < kEvents; ++i) {
            AddLevelEnd(analytics, i);
        }
        analytics.SetFirebase(*pipeline.firebase);
        analytics.ManualUpdate();
        state.PauseTiming();
        pipeline.store->Flush(); // keep the writer's backlog out of the next iteration
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_QueueThenForwardToLocalSdk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The goal's case (under 50 ms for 100,000): the wrapper is ready, so every add leaves the queue at
// once for the local SDK. The writer thread's commit is waited for outside the timing.
void BM_ForwardWhileReadyToLocalSdk(benchmark::State& state) {
    LocalPipeline pipeline;
    Analytics analytics(pipeline.adjust, pipeline.scene.log());
    analytics.SetFirebase(*pipeline.firebase);
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            AddLevelEnd(analytics, i);
        }
        state.PauseTiming();
        pipeline.store->Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ForwardWhileReadyToLocalSdk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The same including the wait until all of them are in the SQLite file.
void BM_ForwardToLocalSdkUntilStored(benchmark::State& state) {
    LocalPipeline pipeline;
    Analytics analytics(pipeline.adjust, pipeline.scene.log());
    analytics.SetFirebase(*pipeline.firebase);
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            AddLevelEnd(analytics, i);
        }
        if (!pipeline.store->Flush()) {
            state.SkipWithError("event store failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ForwardToLocalSdkUntilStored)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
