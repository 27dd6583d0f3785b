#pragma once

#include "Engine/Core/Behaviour.h"
#include "HyperCasual/Sound/ClipRequest.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

// The one place that plays the game's music and effects: music on two alternating channels so one
// track can fade out while the next fades in, effects on a fixed set of channels, master, music
// and effect levels in decibels, a master fade, and the clip cache.
//
// The system service calls ManualStart once and ManualUpdate every frame with the unscaled frame
// time; other components reach the started manager through Instance(). Channels and cache live
// until the component is destroyed.
class SoundManager : public Engine::Behaviour {
public:
    class Channel;
    class Clip;
    class ClipManager;

    // When a sound is expected to end; the largest value for a looping sound.
    using Timestamp = std::chrono::system_clock::time_point;
    using Clock = std::function<Timestamp()>;

    // The overlap that starts a track once the current one has ended.
    static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();
    // What PlaySe returns when it plays nothing.
    static constexpr std::int32_t NoChannel = -2147483647;

    SoundManager();
    ~SoundManager() override;

    template <class V>
    void Fields(V& v) {
        v("seChannelCount", seChannelCount);
        v("masterVolume", masterVolume);
        v("bgmVolume", bgmVolume);
        v("seVolume", seVolume);
        v("assetRootPath", assetRootPath);
        v("silenceDb", silenceDb);
        v("clipCacheSize", clipCacheSize);
    }

    // Editor-set configuration, read by ManualStart (levels in dB).
    std::int32_t seChannelCount = 4;
    float masterVolume = 0.0f;
    float bgmVolume = 0.0f;
    float seVolume = 0.0f;
    std::optional<std::string> assetRootPath;
    float silenceDb = -80.0f;
    std::int32_t clipCacheSize = 32;

    // The started manager, for components without a reference of their own; null before
    // ManualStart and after the manager is destroyed.
    static SoundManager* Instance() { return instance; }

    static float ToDecibel(float value) {
        return value > 0.0f ? 20.0f * std::log10(value) : std::numeric_limits<float>::lowest();
    }
    static float FromDecibel(float decibel) { return std::pow(10.0f, decibel / 20.0f); }

    // Before ManualStart: how clips are loaded by resource path (default: through the scene's
    // Resources, which ManualStart then requires) and the wall clock of end estimates.
    void SetClipLoader(ClipLoader loader) { clipLoader_ = std::move(loader); }
    void SetClock(Clock wallClock) { clock_ = std::move(wallClock); }

    float MasterVolume() const { return masterVolume; }
    // Also cancels a running master fade.
    void SetMasterVolume(float volume);
    float SeVolume() const { return seVolume; }
    void SetSeVolume(float volume) { seVolume = volume; }
    float BgmVolume() const { return bgmVolume; }
    void SetBgmVolume(float volume) { bgmVolume = volume; }
    float SilenceThresholdDb() const { return silenceDb; }
    // Either music channel plays (a track still fading out counts).
    bool BgmPlaying() const;
    bool BgmLooping() const;
    // The current track's clip name; none when no track is current.
    std::optional<std::string> BgmName() const;
    // Whether the current track is `name`: BgmName() == name without copying the name.
    bool BgmIs(const std::string& name) const;

    void ManualStart();
    void ManualUpdate(float deltaTime);

    void PlayBgm(const std::string& name, float volume = 0.0f, bool loop = true, float fadeOutDuration = 0.5f,
                 float fadeInDuration = 0.0f, float overlapDuration = 0.0f, bool ignoreSame = true);
    // Queues a track that starts once the current one has ended.
    void ReserveBgm(const std::string& name, float volume = 0.0f, bool loop = true,
                    float fadeInDuration = 0.0f, bool ignoreSame = true);
    void StopBgm(float fadeDuration = 0.5f);

    // Returns the effect channel that plays the sound, or NoChannel.
    std::int32_t PlaySe(const std::string& name, float volume = 0.0f, bool loop = false, bool stopSame = true,
                        float pitch = 1.0f, float delay = 0.0f, bool useNativeAudio = false);
    void SetSePitch(std::int32_t channelIndex, float pitch);
    // The own level (dB) of one effect channel.
    void SetSeVolume(std::int32_t channelIndex, float volume);
    void StopSe(std::int32_t channelIndex, float fadeDuration = 0.0f);
    void StopSe(const std::string& name, float fadeDuration = 0.0f);
    void StopAllLoopSe();
    void StopAllSe();
    void StopAll(bool immediately = false);

    void FadeMasterVolume(float targetVolume, float duration);

    void Preload(const std::vector<std::string>& names, bool useNativeAudio = false);
    void Preload(const std::string& name, bool useNativeAudio = false);
    void UnloadUnused();
    bool IsClipLoading(const std::string& name) const;
    bool IsAnyClipLoading(const std::vector<std::string>& names) const;

    // Re-initialises the audio output; looping sounds resume where they were, others count as ended.
    void ResetAudioDevice();
    void Dispose();

    void OnDestroy() override;

    // For tests and tools: the channels and the cache (empty and null before ManualStart).
    const std::vector<std::unique_ptr<Channel>>& seChannelList() const { return seChannels_; }
    const std::array<std::unique_ptr<Channel>, 2>& bgmChannelList() const { return bgmChannels_; }
    ClipManager* clipCache() const { return clipManager_.get(); }

private:
    std::unique_ptr<Channel> CreateChannel(const std::string& name);
    void PlayBgmInternal(const std::optional<std::string>& clipName, float volume, bool loop,
                         float fadeOutDuration, float fadeInDuration, float overlapDuration, bool ignoreSame);
    void CancelReservation();
    Channel* SeChannelAt(std::int32_t channelIndex) const;

    inline static SoundManager* instance = nullptr;

    std::vector<std::unique_ptr<Channel>> seChannels_;
    std::array<std::unique_ptr<Channel>, 2> bgmChannels_;
    std::int32_t nextBgmChannelIndex_ = 0;
    std::unique_ptr<ClipManager> clipManager_;
    bool bgmReserved_ = false;
    float masterVolumeFadeStart_ = 0.0f;
    float masterVolumeFadeDuration_ = 0.0f;
    float masterVolumeFadeTarget_ = 0.0f;
    float masterVolumeFadeTimer_ = 0.0f;

    ClipLoader clipLoader_;
    Clock clock_;
};

} // namespace Velkor::HyperCasual
