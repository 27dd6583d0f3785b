#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/Scene.h"
#include "HyperCasual/Sound/Channel.h"
#include "HyperCasual/Sound/ClipManager.h"
#include "HyperCasual/Sound/SoundManager.h"
#include "Tests/Support/LogCapture.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace SoundTest {

constexpr std::int32_t kRate = 48000;

// A sine at half scale, so rendered levels sit well inside full scale.
inline std::shared_ptr<Engine::AudioClip> SineClip(const std::string& name, double seconds,
                                                   double hertz = 441.0) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / kRate;
        samples[i] = static_cast<std::int16_t>(std::lround(16384.0 * std::sin(phase)));
    }
    return Engine::AudioClip::FromSamples(name, std::move(samples), 1, kRate);
}

// What one resource path holds, and whether its load has finished; tests change it between frames.
struct FakeAsset {
    std::shared_ptr<Engine::AudioClip> clip;
    std::string otherType; // an asset that is not a clip
    bool exists = true;
    bool done = true;
    int unloads = 0;
};

class FakeRequest final : public Velkor::HyperCasual::ClipRequest {
public:
    explicit FakeRequest(std::shared_ptr<FakeAsset> asset) : asset_(std::move(asset)) {}
    bool isDone() override { return asset_->done; }
    bool hasAsset() const override { return asset_->exists; }
    std::shared_ptr<Engine::AudioClip> audioClip() const override { return asset_->clip; }
    std::string assetTypeName() const override { return asset_->clip ? "AudioClip" : asset_->otherType; }
    void UnloadAsset() override { ++asset_->unloads; }

private:
    std::shared_ptr<FakeAsset> asset_;
};

// An asset store by resource path that records every load it is asked for.
class FakeClipLoader {
public:
    FakeAsset& Add(const std::string& path, double seconds, bool done = true) {
        auto& asset = Slot(path);
        asset.clip = SineClip(path, seconds);
        asset.done = done;
        return asset;
    }
    FakeAsset& AddOther(const std::string& path, std::string type) {
        auto& asset = Slot(path);
        asset.otherType = std::move(type);
        return asset;
    }
    FakeAsset& operator[](const std::string& path) { return Slot(path); }

    Velkor::HyperCasual::ClipLoader loader() {
        return [this](const std::string& path) {
            requested.push_back(path);
            Slot(path); // an unknown path loads as "no such asset"
            return std::make_unique<FakeRequest>(assets_.at(path));
        };
    }

    std::vector<std::string> requested;

private:
    FakeAsset& Slot(const std::string& path) {
        auto& slot = assets_[path];
        if (slot == nullptr) {
            slot = std::make_shared<FakeAsset>();
            slot->exists = false;
        }
        if (slot->clip != nullptr || !slot->otherType.empty()) {
            slot->exists = true;
        }
        return *slot;
    }
    std::map<std::string, std::shared_ptr<FakeAsset>> assets_;
};

// What the scene's log is handed: log.Messages(Engine::LogType::Exception) are the exceptions.
using LogCapture = TestSupport::LogCapture;

// A scene with a loopback audio output and a started sound manager on clips of a fake store. Each
// Step renders the audio of one frame and then runs the manager's update for it, as a frame would.
class SoundScene {
public:
    using Configure = void (*)(Velkor::HyperCasual::SoundManager&);

    explicit SoundScene(Configure configure = nullptr)
        : output(scene.AddService(std::make_unique<Engine::AudioOutput>(
              Engine::AudioOutputConfig{.mode = Engine::AudioOutputMode::Loopback,
                                        .sampleRate = kRate,
                                        .speakers = Engine::AudioSpeakers::Mono}))),
          log(scene.log()),
          manager(scene.CreateGameObject("SoundManager").AddComponent<Velkor::HyperCasual::SoundManager>()) {
        manager.SetClipLoader(clips.loader());
        manager.SetClock([this] { return now; });
        if (configure != nullptr) {
            configure(manager);
        }
        manager.ManualStart();
    }

    // Renders `seconds` of audio; returns the mix.
    std::vector<float> Render(double seconds) {
        return output.Render(static_cast<std::int32_t>(std::lround(seconds * kRate)));
    }
    void Step(float deltaTime) {
        now += std::chrono::duration_cast<Velkor::HyperCasual::SoundManager::Timestamp::duration>(
            std::chrono::duration<float>(deltaTime));
        Render(deltaTime);
        manager.ManualUpdate(deltaTime);
    }
    void Steps(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) {
            Step(deltaTime);
        }
    }

    Velkor::HyperCasual::SoundManager::Channel& se(int index) const {
        return *manager.seChannelList()[static_cast<std::size_t>(index)];
    }
    Velkor::HyperCasual::SoundManager::Channel& bgm(int index) const {
        return *manager.bgmChannelList()[static_cast<std::size_t>(index)];
    }

    Engine::Scene scene;
    Engine::AudioOutput& output;
    FakeClipLoader clips;
    LogCapture log;
    Velkor::HyperCasual::SoundManager::Timestamp now =
        Velkor::HyperCasual::SoundManager::Timestamp{} + std::chrono::hours(1);
    Velkor::HyperCasual::SoundManager& manager;
};

} // namespace SoundTest
