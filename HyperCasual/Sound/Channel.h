#pragma once

#include "Engine/Core/Ref.h"
#include "HyperCasual/Sound/SoundManager.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class AudioSource;
}

namespace Velkor::HyperCasual {

// One voice of the sound manager: an audio source on a child object of the manager, plus what
// lets a sound start after a delay or once its clip has loaded, fade in and out in decibels, stop
// itself when a fade-out reaches the silence threshold, notice that a sound has ended, and bring a
// looping sound back after its source stopped (an output reset stops every source).
class SoundManager::Channel {
public:
    Channel(Engine::AudioSource& source, SoundManager::Clock clock);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // The source was started for the current request and the channel has not stopped since.
    bool Playing() const { return playing_; }
    // The requested clip, held (one reference) while the channel uses it.
    const std::shared_ptr<SoundManager::Clip>& Clip() const { return clip_; }
    // The requested level, capped at 0 dB, and the level last applied to the source (dB).
    float BaseVolume() const { return baseVolume_; }
    float Volume() const { return volume_; }
    SoundManager::Timestamp EstimatedEndTime() const { return estimatedEndTime_; }
    bool Busy() const { return playRequested_ || playing_; }
    std::optional<std::string> ClipName() const;
    bool HasClipNamed(const std::string& name) const;
    // The source's playback position, seconds.
    float Time() const;
    // The source's loop flag; it keeps its last value after the channel stops.
    bool Looping() const;
    Engine::AudioSource* source() const { return sourceRef_.get(); }
    bool isPaused() const { return paused_; }

    // Replaces whatever the channel does with a new sound. Levels in dB, durations in seconds;
    // `volumeModifier` is master plus music or effect level. A clip that failed to load is refused.
    void RequestPlay(const std::shared_ptr<SoundManager::Clip>& clip, float baseVolume, float volumeModifier,
                     bool loop, float pitch, float startDelay, float fadeDuration, bool startWithPaused,
                     float silenceLevelDb, bool useNativeAudio);
    void ManualUpdate(float deltaTime, float volumeModifier, float silenceLevelDb);
    // Fades out from the current level and stops at the silence threshold.
    void Stop(float fadeDuration, float silenceLevelDb);
    void StopImmediately();
    void SetPitch(float pitch);
    // Sets the channel's own level (dB); the source gets it at the next update.
    void SetVolume(float volume) { fadedVolume_ = volume; }
    void EndPause() { paused_ = false; }
    void Dispose();

private:
    void TryPlay(float deltaTime);
    void UpdateVolume(float volumeModifier);
    void TryResume();
    void ApplyVolume(float decibel);

    bool playing_ = false;
    std::shared_ptr<SoundManager::Clip> clip_;
    float baseVolume_ = 0.0f;
    float volume_ = 0.0f;
    SoundManager::Timestamp estimatedEndTime_{};
    Engine::Ref<Engine::AudioSource> sourceRef_;
    bool playRequested_ = false;
    bool actuallyStarted_ = false;
    float delay_ = 0.0f;
    float fadeSpeed_ = 0.0f;
    float fadedVolume_ = 0.0f;
    bool paused_ = false;
    float lastTime_ = 0.0f;
    SoundManager::Clock clock_;
};

} // namespace Velkor::HyperCasual
