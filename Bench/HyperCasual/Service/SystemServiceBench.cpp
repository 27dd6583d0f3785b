// The system service's own costs: Save() of the save record (durable: the preference store waits for
// the disk), against rewriting the same bytes in place and waiting for the disk; and ManualStart on a
// fresh install and on a restart, with the local SDKs and no ad SDK to wait for.
#include "Engine/Assets/Resources.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/Resolution/UrpAssets.h"
#include "HyperCasual/Service/RegisterSystemServiceComponents.h"
#include "HyperCasual/Service/SystemService.h"
#include "Sdk/Local/LocalSdks.h"
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using Velkor::HyperCasual::AbTestEntry;
using Velkor::HyperCasual::AbTestEntryPtr;
using Velkor::HyperCasual::SystemService;

namespace {

// The game's six tests, as the driver passes them.
std::vector<AbTestEntryPtr> GameTests() {
    return {std::make_shared<AbTestEntry>(0, "LevelTable", std::vector<std::string>{"WithSnow", "2", "GW"}),
            std::make_shared<AbTestEntry>(1, "ControlScheme",
                                          std::vector<std::string>{"AnywhereV2", "AnywhereHybrid"}),
            std::make_shared<AbTestEntry>(
                2, "Effect", std::vector<std::string>{"TrailsOff", "TrailsOn", "TrailsBoldAdaptive"}),
            std::make_shared<AbTestEntry>(3, "HorizontalMove",
                                          std::vector<std::string>{"On", "Off", "WithRocket"}),
            std::make_shared<AbTestEntry>(4, "NearMiss", std::vector<std::string>{"Off", "On"}),
            std::make_shared<AbTestEntry>(5, "SpeedEffect", std::vector<std::string>{"Off", "ParticleFew"})};
}

// One start of the app on `data`, up to the driver's call.
struct App {
    explicit App(const std::filesystem::path& data) : runtime({.dataDirectory = data}) {
        Engine::Scene& scene = runtime.scene();
        Engine::Resources& resources = Engine::Resources::Of(scene);
        Velkor::HyperCasual::RegisterSystemServiceComponents(resources);
        Sdk::InstallLocalSdks(scene, {data, Sdk::DependencyStatus::Available, std::nullopt, true});
        Engine::GameObject& services = scene.CreateGameObject("Services");
        service = &services.AddComponent<SystemService>();
        kit = &services.AddComponent<Velkor::HyperCasual::CpiTestKit>();
        kit->adjust = &services.AddComponent<Velkor::HyperCasual::AdjustWrapper>();
        service->soundManager = &services.AddComponent<Velkor::HyperCasual::SoundManager>();
        service->resolutionSettings.urpAssets = Velkor::HyperCasual::LoadUrpAssets(resources);
    }
    void Start() { service->ManualStart(kit->GetAdjustWrapper(), GameTests(), {}); }

    Engine::TestRuntime runtime;
    SystemService* service = nullptr;
    Velkor::HyperCasual::CpiTestKit* kit = nullptr;
};

double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                     samples.end());
    return samples[samples.size() / 2];
}

template <class Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of any durable save: the record's bytes rewritten in place, then waiting for the disk.
double MedianFsyncSeconds(const std::filesystem::path& directory, std::size_t size, int samples) {
    const std::string bytes(size, 'r');
    const int fd = ::open((directory / "baseline").c_str(), O_CREAT | O_RDWR, 0644);
    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        times.push_back(Seconds([&] {
            benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), 0));
            ::fdatasync(fd);
        }));
    }
    ::close(fd);
    return Median(std::move(times));
}

// Save() as the level start does it: a changed record, written whole and flushed.
void BM_Save(benchmark::State& state) {
    const TestSupport::TempDirectory directory{"tarnwick-bench"};
    App app(directory.path());
    app.Start();
    std::vector<double> samples;
    for (auto _ : state) {
        app.service->saveData().totalPlayTime += 0.5;
        samples.push_back(Seconds([&] {
            if (!app.service->Save()) {
                state.SkipWithError("Save() did not write the record");
            }
        }));
    }
    const auto bytes =
        app.runtime.runtime().preferences().GetString(SystemService::playerPrefsSaveDataKey).size();
    const double median = Median(samples);
    state.counters["median_ms"] = median * 1000.0;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["x_fsync"] = median / MedianFsyncSeconds(directory.path(), bytes, 201);
}
BENCHMARK(BM_Save)->UseRealTime();

// ManualStart of a fresh install (first open: the record is created, groups drawn and saved) or of a
// restart (the record is read back), each on its own runtime; only the call is timed.
void BM_ManualStart(benchmark::State& state) {
    const bool restart = state.range(0) != 0;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const TestSupport::TempDirectory directory{"tarnwick-bench"};
            if (restart) {
                App(directory.path()).Start();
            }
            App app(directory.path());
            state.ResumeTiming();
            samples.push_back(Seconds([&] { app.Start(); }));
            state.PauseTiming();
            if (!app.service->coStartFinished()) {
                state.SkipWithError("CoStart waited for something");
            }
        }
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(samples) * 1000.0;
}
BENCHMARK(BM_ManualStart)->Arg(0)->Arg(1)->ArgName("restart")->UseRealTime()->Iterations(40);

} // namespace
