#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Scene.h"
#include "HyperCasual/Sound/Channel.h"
#include "HyperCasual/Sound/ClipManager.h"
#include "HyperCasual/Sound/SoundManager.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using Velkor::HyperCasual::SoundManager;

namespace {

// A request that has finished with a clip (or with nothing, for the cache's own benchmark).
class ReadyRequest final : public Velkor::HyperCasual::ClipRequest {
public:
    explicit ReadyRequest(std::shared_ptr<Engine::AudioClip> clip) : clip_(std::move(clip)) {}
    bool isDone() override { return true; }
    bool hasAsset() const override { return clip_ != nullptr; }
    std::shared_ptr<Engine::AudioClip> audioClip() const override { return clip_; }
    std::string assetTypeName() const override { return "AudioClip"; }
    void UnloadAsset() override {}

private:
    std::shared_ptr<Engine::AudioClip> clip_;
};

std::shared_ptr<Engine::AudioClip> Tone(const std::string& name, double hertz) {
    constexpr int rate = 48000;
    std::vector<std::int16_t> samples(rate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * hertz * i / rate));
    }
    return Engine::AudioClip::FromSamples(name, std::move(samples), 1, rate);
}

// The manager's per-frame update with every channel busy: 4 looping effects and 2 music tracks
// (the second one fading in while the first fades out, both playing). The output mixes in real time
// on its own thread, as a sound card would. Argument 0: levels hold; 1: the master level changes
// every frame, so every channel writes its source's volume.
void ManualUpdate(benchmark::State& state) {
    const bool levelsChange = state.range(0) != 0;
    Engine::Scene scene;
    scene.AddService(std::make_unique<Engine::AudioOutput>(
        Engine::AudioOutputConfig{.mode = Engine::AudioOutputMode::Silent, .sampleRate = 48000}));
    auto& manager = scene.CreateGameObject("SoundManager").AddComponent<SoundManager>();
    manager.SetClipLoader([](const std::string& path) {
        return std::make_unique<ReadyRequest>(Tone(path, 220.0 + 55.0 * static_cast<double>(path.size())));
    });
    manager.ManualStart();
    for (const char* name : {"Jet", "Wind", "Water", "Mill"}) {
        manager.PlaySe(name, -6.0f, true);
    }
    manager.PlayBgm("Theme");
    manager.ManualUpdate(0.0f);
    manager.PlayBgm("Other", 0.0f, true, 1e6f, 1e6f, 1e6f); // a crossfade that never ends
    manager.ManualUpdate(1.0f / 60.0f);
    for (const auto& channel : manager.seChannelList()) {
        if (!channel->Playing()) {
            state.SkipWithError("an effect channel is not playing");
        }
    }
    for (const auto& channel : manager.bgmChannelList()) {
        if (!channel->Playing()) {
            state.SkipWithError("a music channel is not playing");
        }
    }
    bool odd = false;
    for (auto _ : state) {
        if (levelsChange) {
            manager.SetMasterVolume(odd ? -1.0f : 0.0f);
            odd = !odd;
        }
        manager.ManualUpdate(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(manager.BgmPlaying());
}

// Load of a name the cache already holds, with 1,000 and 100,000 entries. "hot" cycles through 64
// names, so both sizes touch the same amount of memory and only the lookup's growth shows; "spread"
// picks names at random over the whole cache, adding the memory traffic of a large table.
void Load(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const bool spread = state.range(1) != 0;
    Engine::Log log;
    SoundManager::ClipManager clips(
        "Sounds", static_cast<std::int32_t>(entries),
        [](const std::string&) { return std::make_unique<ReadyRequest>(nullptr); }, log);
    std::vector<std::string> names;
    names.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        names.push_back("Clip" + std::to_string(i));
        clips.Load(names.back(), false);
    }
    std::vector<const std::string*> order;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, entries - 1);
    for (std::size_t i = 0; i < 4096; ++i) {
        order.push_back(&names[spread ? pick(random) : (i % 64) * (entries / 64)]);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clips.Load(*order[next], false).get());
        next = (next + 1) % order.size();
    }
    if (clips.Count() != static_cast<std::int32_t>(entries)) {
        state.SkipWithError("a cached load made a new entry");
    }
}

const auto* const manualUpdate = benchmark::RegisterBenchmark("SoundManager.ManualUpdate", ManualUpdate)
                                     -> ArgName("levelsChange") -> Arg(0) -> Arg(1)
                                         -> Unit(benchmark::kMicrosecond);
const auto* const load = benchmark::RegisterBenchmark("ClipManager.Load", Load)
                             -> ArgNames({"entries", "spread"}) -> ArgsProduct({{1000, 100000}, {0, 1}});

} // namespace
