/*
 * Runs one sound at a time on an audio source, with a start delay, fades in decibels and detection
 * of the end. RequestPlay stores the request and holds the clip; ManualUpdate then starts the
 * source through TryPlay, moves the fade and hands over to UpdateVolume, which sets the level and
 * notices a stopped source. Stop only sets a falling fade speed, so the sound ends in a later
 * ManualUpdate. StopImmediately is the common end of a faded, finished or replaced sound and gives
 * back the clip's reference.
 */
#include "HyperCasual/Sound/Channel.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "HyperCasual/Sound/Clip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Velkor::HyperCasual {

SoundManager::Channel::Channel(Engine::AudioSource& source, SoundManager::Clock clockValue)
    : sourceRef_(source), clock_(std::move(clockValue)) {}

// Leaves the clip's reference count as it is; Dispose is what lowers it.
SoundManager::Channel::~Channel() = default;

std::optional<std::string> SoundManager::Channel::ClipName() const {
    return clip_ != nullptr ? std::optional<std::string>(clip_->Name()) : std::nullopt;
}

bool SoundManager::Channel::HasClipNamed(const std::string& name) const {
    return clip_ != nullptr && clip_->Name() == name;
}

float SoundManager::Channel::Time() const {
    const auto* source = sourceRef_.get();
    return source != nullptr ? source->time() : 0.0f;
}

bool SoundManager::Channel::Looping() const {
    const auto* source = sourceRef_.get();
    return source != nullptr && source->loop();
}

// Writes to the source alone and leaves volume_ unchanged, unlike UpdateVolume.
void SoundManager::Channel::ApplyVolume(float decibel) {
    if (auto* source = sourceRef_.get()) {
        source->SetVolume(SoundManager::FromDecibel(decibel));
    }
}

void SoundManager::Channel::RequestPlay(const std::shared_ptr<SoundManager::Clip>& clip, float baseVolume,
                                        float volumeModifier, bool loop, float pitch, float startDelay,
                                        float fadeDuration, bool startWithPaused, float silenceLevelDb,
                                        bool /*useNativeAudio*/) {
    if (clip == nullptr || clip->Exception().has_value()) {
        return; // the cache has logged why; whatever plays goes on
    }
    // The old clip is released before the new one is referred to. Replaying a clip held only here
    // takes its count from 1 to 0 and back to 1; nothing is unloaded between, since Release only
    // counts.
    StopImmediately();
    baseVolume_ = volume_ = std::min(baseVolume, 0.0f);
    if (auto* source = sourceRef_.get()) {
        source->SetLoop(loop);
        source->SetPitch(pitch);
    }
    clip_ = clip;
    clip_->Refer();
    playRequested_ = true;
    if (fadeDuration == 0.0f) {
        fadeSpeed_ = 0.0f;
        fadedVolume_ = baseVolume;
    } else {
        // Decibels per second: from a silence level of -80 to -10 in 2 s gives 35.
        fadeSpeed_ = (baseVolume - silenceLevelDb) / fadeDuration;
        fadedVolume_ = silenceLevelDb;
    }
    // Set before the source can start, so the sound does not begin at the level the last one left.
    ApplyVolume(fadedVolume_ + volumeModifier);
    delay_ = startDelay;
    paused_ = startWithPaused;
    // An update of no time starts the sound within this call if it is not paused, has no delay and
    // its clip has loaded; otherwise a later update does.
    ManualUpdate(0.0f, volumeModifier, silenceLevelDb);
    if (loop) {
        estimatedEndTime_ = SoundManager::Timestamp::max();
    } else {
        // The update above can already have stopped the channel and dropped the clip, hence the
        // null check.
        const auto length = std::chrono::duration<float>(clip_ != nullptr ? clip_->Length() : 0.0f);
        estimatedEndTime_ = clock_() + std::chrono::duration_cast<SoundManager::Timestamp::duration>(length);
    }
}

void SoundManager::Channel::ManualUpdate(float deltaTime, float volumeModifier, float silenceLevelDb) {
    // A pause holds back the delay, the start and the fade alike, so a fade-out asked for
    // meanwhile waits for EndPause.
    if (paused_) {
        return;
    }
    if (playRequested_) {
        TryPlay(deltaTime);
    }
    if (!playing_) {
        return;
    }
    if (fadeSpeed_ != 0.0f) {
        // An infinite speed (a stop without fade) gets there in any update, also one of no time.
        const float step = std::isinf(fadeSpeed_) ? fadeSpeed_ : fadeSpeed_ * deltaTime;
        // A fade-in ends at the requested level, a fade-out at the threshold.
        const float top = fadeSpeed_ > 0.0f ? baseVolume_ : 0.0f;
        // At 35 dB per second, 0.1 s lifts -80 to -76.5. The upper bound is raised to the silence
        // level where needed because std::clamp requires ordered bounds. A fade-in keeps its speed
        // at the top, and further steps are clamped to the same level.
        const float v = std::clamp(step + fadedVolume_, silenceLevelDb, std::max(top, silenceLevelDb));
        fadedVolume_ = v;
        if (fadeSpeed_ < 0.0f && v <= silenceLevelDb) {
            StopImmediately();
        }
    }
    UpdateVolume(volumeModifier);
}

// Tests the delay as it was before this update's time is taken off: 0.5 s with updates of 0.3 s
// goes to 0.2, then -0.1, and the third update starts the sound. The delay also runs down while
// the clip loads, so the two overlap.
void SoundManager::Channel::TryPlay(float deltaTime) {
    const float d = delay_;
    delay_ = d - deltaTime;
    if (d > 0.0f) {
        return;
    }
    if (clip_->Loading()) {
        return;
    }
    playRequested_ = false;
    auto* source = sourceRef_.get();
    if (clip_->AudioClip() == nullptr || source == nullptr) {
        return; // the load failed: nothing plays, the clip stays held until the channel is reused
    }
    source->SetClip(clip_->AudioClip());
    source->Play();
    playing_ = true;
}

void SoundManager::Channel::UpdateVolume(float volumeModifier) {
    auto* source = sourceRef_.get();
    if (source == nullptr) {
        return;
    }
    if (source->isPlaying()) {
        lastTime_ = source->time();
        const float level = fadedVolume_ + volumeModifier;
        if (level != volume_) {
            volume_ = level;
            source->SetVolume(SoundManager::FromDecibel(level));
        }
        // A position other than 0 proves that the source ran, so a later stop can be read as an
        // end or an interruption.
        if (!actuallyStarted_ && lastTime_ != 0.0f) {
            actuallyStarted_ = true;
        }
    } else if (actuallyStarted_) {
        if (source->loop()) {
            TryResume();
        } else {
            StopImmediately();
        }
    } else if (!source->loop() && clock_() >= estimatedEndTime_) {
        // Stopped before it was ever seen moving (a sound shorter than a frame, or a source that
        // could not start): once it should have ended, it has.
        StopImmediately();
    }
}

void SoundManager::Channel::TryResume() {
    // Goes on from the last position seen while playing. The value belongs to the current sound,
    // because actuallyStarted_ is set only after a fresh reading.
    if (auto* source = sourceRef_.get()) {
        source->SetTime(lastTime_);
        source->Play();
    }
}

void SoundManager::Channel::Stop(float fadeDuration, float silenceLevelDb) {
    // The rate is measured from the base level: 0 to -80 dB in 2 s is -40 per second, so a channel
    // already at -40 is silent after 1 s.
    fadeSpeed_ = (silenceLevelDb - baseVolume_) / fadeDuration;
    // A stop always falls: without time, or from a level at or below the threshold, it is at once.
    if (!(fadeSpeed_ < 0.0f) || fadeDuration <= 0.0f) {
        // Equal levels with no duration give 0 / 0, a NaN, which fails the comparison too and ends
        // up here.
        fadeSpeed_ = -std::numeric_limits<float>::infinity();
    }
}

void SoundManager::Channel::StopImmediately() {
    if (auto* source = sourceRef_.get()) {
        source->Stop();
    }
    if (clip_ != nullptr) {
        clip_->Release();
        clip_.reset();
    }
    playRequested_ = false;
    actuallyStarted_ = false;
    playing_ = false;
}

void SoundManager::Channel::SetPitch(float pitch) {
    if (auto* source = sourceRef_.get()) {
        source->SetPitch(pitch);
    }
}

void SoundManager::Channel::Dispose() {
    if (clip_ != nullptr) {
        clip_->Release();
        clip_.reset();
    }
    if (auto* source = sourceRef_.get()) {
        source->scene().Destroy(source->gameObject());
        sourceRef_.Reset();
    }
}

} // namespace Velkor::HyperCasual
