/*
 * Plays music on two channels that swap roles and effects on a fixed list of channels, all fed
 * with clips from one cache. ManualStart builds the channels, then the cache, and only then
 * publishes the instance; until that has run, play requests return without effect. Each
 * ManualUpdate advances the cache, then the master fade, then the channels, so the channels
 * receive the level computed in the same frame. Levels are decibels and are therefore added, not
 * multiplied. For music, nextBgmChannelIndex_ names the channel the next request will use, and 1 -
 * nextBgmChannelIndex_ is the current one.
 */
#include "HyperCasual/Sound/SoundManager.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "HyperCasual/Sound/Channel.h"
#include "HyperCasual/Sound/ClipManager.h"
#include "HyperCasual/Sound/ResourcesClipLoader.h"

#include <algorithm>

namespace Velkor::HyperCasual {

// A default wall clock, so the channels have a time source even when SetClock is not called.
SoundManager::SoundManager() : clock_([] { return std::chrono::system_clock::now(); }) {}

// Clears the shared pointer only if it still points here; a manager started later has replaced it
// and must stay reachable.
SoundManager::~SoundManager() {
    if (instance == this) {
        instance = nullptr;
    }
}

// The zero duration switches off the fade branch in ManualUpdate, which would otherwise overwrite
// this level on the next frame. That branch keeps writing its target after the fade has ended, so
// a new level has to be set through here.
void SoundManager::SetMasterVolume(float volume) {
    masterVolume = volume;
    masterVolumeFadeDuration_ = 0.0f;
}

// The channels are null before ManualStart and after Dispose, hence the null test here and in the
// queries below.
bool SoundManager::BgmPlaying() const {
    return std::any_of(bgmChannels_.begin(), bgmChannels_.end(),
                       [](const auto& channel) { return channel != nullptr && channel->Playing(); });
}

bool SoundManager::BgmLooping() const {
    const auto& current = bgmChannels_[static_cast<std::size_t>(1 - nextBgmChannelIndex_)];
    return current != nullptr && current->Playing() && current->Looping();
}

// While a reservation waits, the channels have already swapped roles, so this gives the waiting
// track's name and not that of the track still being heard.
std::optional<std::string> SoundManager::BgmName() const {
    const auto& current = bgmChannels_[static_cast<std::size_t>(1 - nextBgmChannelIndex_)];
    return current != nullptr ? current->ClipName() : std::nullopt;
}

bool SoundManager::BgmIs(const std::string& name) const {
    const auto& current = bgmChannels_[static_cast<std::size_t>(1 - nextBgmChannelIndex_)];
    return current != nullptr && current->HasClipNamed(name);
}

std::unique_ptr<SoundManager::Channel> SoundManager::CreateChannel(const std::string& name) {
    Engine::GameObject& object = scene().CreateGameObject(name, &transform());
    auto& source = object.AddComponent<Engine::AudioSource>();
    // The channel decides when its source plays; re-enabling the object must not replay a clip.
    source.SetPlayOnAwake(false);
    // Its OpenAL source is made now, not at the channel's first sound in play.
    source.PrepareVoice();
    return std::make_unique<Channel>(source, clock_);
}

void SoundManager::ManualStart() {
    bgmChannels_[0] = CreateChannel("BgmChannel0");
    bgmChannels_[1] = CreateChannel("BgmChannel1");
    seChannels_.clear();
    for (std::int32_t i = 0; i < seChannelCount; ++i) {
        seChannels_.push_back(CreateChannel("SeChannel" + std::to_string(i)));
    }
    // A loader given through SetClipLoader is kept; the scene's Resources are looked up only when
    // there is none.
    if (!clipLoader_) {
        clipLoader_ = ResourcesClipLoader::For(Engine::Resources::Of(scene()));
    }
    clipManager_ = std::make_unique<ClipManager>(assetRootPath, clipCacheSize, clipLoader_, scene().log());
    // A clip's OpenAL buffer is made when it has loaded (the game preloads its sounds with the
    // level), not at its first play.
    clipManager_->SetOnLoaded([this](const Engine::AudioClip& clip) {
        // Without an output service or an open device no buffer is made at this point.
        if (const auto* output = scene().FindService<Engine::AudioOutput>();
            output != nullptr && output->device()) {
            clip.BufferOn(output->device());
        }
    });
    // Set last, so that whoever reaches the manager through Instance() finds its channels and
    // cache in place.
    instance = this;
}

void SoundManager::ManualUpdate(float deltaTime) {
    if (clipManager_ != nullptr) {
        clipManager_->ManualUpdate(deltaTime);
    }
    if (masterVolumeFadeDuration_ > 0.0f) {
        masterVolumeFadeTimer_ += deltaTime;
        // Linear in decibels: a fade from -80 to 0 over 2 s has t = 0.25 after 0.5 s, which gives
        // -60 dB. The clamp holds the target once the timer runs past the duration.
        const float t = std::clamp(masterVolumeFadeTimer_ / masterVolumeFadeDuration_, 0.0f, 1.0f);
        masterVolume = masterVolumeFadeStart_ + (masterVolumeFadeTarget_ - masterVolumeFadeStart_) * t;
    }
    for (const auto& channel : seChannels_) {
        channel->ManualUpdate(deltaTime, masterVolume + seVolume, silenceDb);
    }
    for (const auto& channel : bgmChannels_) {
        if (channel != nullptr) {
            channel->ManualUpdate(deltaTime, masterVolume + bgmVolume, silenceDb);
        }
    }
    // Both music channels are created and released together, so testing the first covers the
    // second.
    if (bgmReserved_ && bgmChannels_[0] != nullptr) {
        // The reserved track waits on the other channel until the one it follows has ended.
        if (!bgmChannels_[static_cast<std::size_t>(nextBgmChannelIndex_)]->Busy()) {
            bgmChannels_[static_cast<std::size_t>(1 - nextBgmChannelIndex_)]->EndPause();
            bgmReserved_ = false;
        }
    }
}

// Starts from the level of this moment, so a fade begun during another one continues without a
// jump.
void SoundManager::FadeMasterVolume(float targetVolume, float duration) {
    masterVolumeFadeStart_ = masterVolume;
    masterVolumeFadeDuration_ = duration;
    masterVolumeFadeTarget_ = targetVolume;
    masterVolumeFadeTimer_ = 0.0f;
}

void SoundManager::CancelReservation() {
    // The waiting track never started: drop it and make the track it waited for current again.
    bgmChannels_[static_cast<std::size_t>(1 - nextBgmChannelIndex_)]->StopImmediately();
    nextBgmChannelIndex_ = 1 - nextBgmChannelIndex_;
    bgmReserved_ = false;
}

void SoundManager::PlayBgmInternal(const std::optional<std::string>& clipName, float volume, bool loop,
                                   float fadeOutDuration, float fadeInDuration, float overlapDuration,
                                   bool ignoreSame) {
    if (bgmChannels_[0] == nullptr || clipManager_ == nullptr) {
        return;
    }
    // Asking again for the track that is already reserved also ends here and leaves the
    // reservation waiting.
    if (ignoreSame && clipName == BgmName()) {
        return;
    }
    if (bgmReserved_) {
        // A second switch while a reserved track waits replaces the reservation; left alone, the new
        // request would cut the playing track and both would wait on each other for good.
        CancelReservation();
        // The cancelled reservation has changed which track is current, so the test is repeated.
        // With A playing and B reserved, a request for A drops B and lets A play on.
        if (ignoreSame && clipName == BgmName()) {
            return;
        }
    }
    // Only negative infinity passes this test. Both durations are zeroed because they form the
    // start delay below, which would otherwise be infinite; the current track is not stopped.
    if (overlapDuration <= OverlapDurationUntilEnd) {
        bgmReserved_ = true;
        overlapDuration = 0.0f;
        fadeOutDuration = 0.0f;
    } else {
        bgmReserved_ = false;
        Channel& current = *bgmChannels_[static_cast<std::size_t>(1 - nextBgmChannelIndex_)];
        if (current.Busy()) {
            current.Stop(fadeOutDuration, silenceDb);
        } else {
            // Nothing is fading out, so there is nothing to wait for or overlap with: a positive
            // overlap becomes 0, while a negative one, a wanted gap, is kept.
            fadeOutDuration = 0.0f;
            overlapDuration = std::min(overlapDuration, 0.0f);
        }
    }
    if (clipName.has_value() && !clipName->empty()) {
        const auto clip = clipManager_->Load(*clipName, false);
        // The start delay is fade-out minus overlap: 0.5 s and 0.2 s start the new track after 0.3
        // s, and an overlap of -1 s after 1.5 s. A reserved track is requested paused, and
        // ManualUpdate ends that pause.
        bgmChannels_[static_cast<std::size_t>(nextBgmChannelIndex_)]->RequestPlay(
            clip, volume, bgmVolume + masterVolume, loop, 1.0f, fadeOutDuration - overlapDuration,
            fadeInDuration, bgmReserved_, silenceDb, false);
    }
    // The roles swap even when no clip was given, so after a stop the channel that was fading out
    // is the one the next request uses.
    nextBgmChannelIndex_ = 1 - nextBgmChannelIndex_;
}

void SoundManager::PlayBgm(const std::string& name, float volume, bool loop, float fadeOutDuration,
                           float fadeInDuration, float overlapDuration, bool ignoreSame) {
    // A request at or below the silence threshold is dropped before anything changes, so the
    // current track plays on.
    if (silenceDb >= masterVolume + bgmVolume + volume) {
        return;
    }
    PlayBgmInternal(name, volume, loop, fadeOutDuration, fadeInDuration, overlapDuration, ignoreSame);
}

void SoundManager::ReserveBgm(const std::string& name, float volume, bool loop, float fadeInDuration,
                              bool ignoreSame) {
    if (silenceDb >= masterVolume + bgmVolume + volume) {
        return;
    }
    PlayBgmInternal(name, volume, loop, 0.0f, fadeInDuration, OverlapDurationUntilEnd, ignoreSame);
}

// Goes straight to PlayBgmInternal, because the silence test in PlayBgm would ignore a stop while
// the music is muted. A waiting reservation is cancelled on the way.
void SoundManager::StopBgm(float fadeDuration) {
    PlayBgmInternal(std::nullopt, 0.0f, false, fadeDuration, 0.0f, 0.0f, false);
}

// The flag affects the music only, which otherwise fades for half a second; effects are cut at
// once either way.
void SoundManager::StopAll(bool immediately) {
    PlayBgmInternal(std::nullopt, 0.0f, false, immediately ? 0.0f : 0.5f, 0.0f, 0.0f, false);
    StopAllSe();
}

std::int32_t SoundManager::PlaySe(const std::string& name, float volume, bool loop, bool stopSame,
                                  float pitch, float delay, bool useNativeAudio) {
    if (silenceDb >= masterVolume + seVolume + volume || clipManager_ == nullptr) {
        return NoChannel;
    }
    std::int32_t same = -1;
    std::int32_t free = -1;
    std::int32_t victim = -1;
    Timestamp victimEnd = Timestamp::max();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(seChannels_.size()); ++i) {
        Channel& channel = *seChannels_[static_cast<std::size_t>(i)];
        if (channel.Busy()) {
            // A busy channel with the same clip is reused at once, even if a free channel was seen
            // earlier, so the sound restarts instead of stacking.
            if (stopSame && channel.HasClipNamed(name)) {
                channel.StopImmediately();
                same = i;
                break;
            }
            // Finds the busy channel expected to end first. A looping sound reports the largest
            // time, which is never less than the starting value, so loops are not taken over.
            if (channel.EstimatedEndTime() < victimEnd) {
                victim = i;
                victimEnd = channel.EstimatedEndTime();
            }
        } else if (free < 0) {
            free = i;
        }
    }
    // With no free channel and estimated ends in 3 s, 1 s, never and 2 s, channel 1 is taken. If
    // every channel loops, or there are no channels, nothing is chosen and the request is dropped.
    const std::int32_t chosen = same >= 0 ? same : free >= 0 ? free : victim;
    if (chosen < 0) {
        return NoChannel;
    }
    const auto clip = clipManager_->Load(name, useNativeAudio);
    seChannels_[static_cast<std::size_t>(chosen)]->RequestPlay(clip, volume, seVolume + masterVolume, loop,
                                                               pitch, delay, 0.0f, false, silenceDb, false);
    // The index names a channel, not this one sound: once a later PlaySe reuses the channel, calls
    // with the old index act on the new sound.
    return chosen;
}

// NoChannel is negative and gives null here, so callers may pass on the result of PlaySe without
// testing it.
SoundManager::Channel* SoundManager::SeChannelAt(std::int32_t channelIndex) const {
    if (channelIndex < 0 || channelIndex >= static_cast<std::int32_t>(seChannels_.size())) {
        return nullptr;
    }
    return seChannels_[static_cast<std::size_t>(channelIndex)].get();
}

void SoundManager::SetSePitch(std::int32_t channelIndex, float pitch) {
    if (Channel* channel = SeChannelAt(channelIndex)) {
        channel->SetPitch(pitch);
    }
}

void SoundManager::SetSeVolume(std::int32_t channelIndex, float volume) {
    if (Channel* channel = SeChannelAt(channelIndex)) {
        channel->SetVolume(volume);
    }
}

void SoundManager::StopSe(std::int32_t channelIndex, float fadeDuration) {
    if (Channel* channel = SeChannelAt(channelIndex)) {
        channel->Stop(fadeDuration, silenceDb);
    }
}

// Does not stop at the first match, since effects played with stopSame off can hold the same clip
// on several channels.
void SoundManager::StopSe(const std::string& name, float fadeDuration) {
    for (const auto& channel : seChannels_) {
        if (channel->HasClipNamed(name)) {
            channel->Stop(fadeDuration, silenceDb);
        }
    }
}

void SoundManager::StopAllLoopSe() {
    for (const auto& channel : seChannels_) {
        if (channel->Looping()) {
            channel->StopImmediately();
        }
    }
}

void SoundManager::StopAllSe() {
    for (const auto& channel : seChannels_) {
        channel->StopImmediately();
    }
}

void SoundManager::Preload(const std::vector<std::string>& names, bool useNativeAudio) {
    for (const auto& name : names) {
        Preload(name, useNativeAudio);
    }
}

void SoundManager::Preload(const std::string& name, bool useNativeAudio) {
    if (clipManager_ != nullptr) {
        clipManager_->Load(name, useNativeAudio);
    }
}

void SoundManager::UnloadUnused() {
    if (clipManager_ != nullptr) {
        clipManager_->UnloadUnused();
    }
}

// Also false when there is no cache, so false does not mean that the clip has loaded.
bool SoundManager::IsClipLoading(const std::string& name) const {
    return clipManager_ != nullptr && clipManager_->IsLoading(name);
}

bool SoundManager::IsAnyClipLoading(const std::vector<std::string>& names) const {
    return std::any_of(names.begin(), names.end(), [this](const auto& name) { return IsClipLoading(name); });
}

void SoundManager::ResetAudioDevice() {
    if (auto* output = scene().FindService<Engine::AudioOutput>()) {
        output->Reset();
    }
}

// Channels are released before the cache that supplied their clips. The pointers are reset, so a
// second call, such as the one from OnDestroy, finds nothing left to do. The shared instance stays
// set here; OnDestroy clears it.
void SoundManager::Dispose() {
    if (bgmChannels_[0] != nullptr) {
        for (auto& channel : bgmChannels_) {
            channel->Dispose();
            channel.reset();
        }
    }
    for (const auto& channel : seChannels_) {
        channel->Dispose();
    }
    seChannels_.clear();
    if (clipManager_ != nullptr) {
        clipManager_->Dispose();
        clipManager_.reset();
    }
}

void SoundManager::OnDestroy() {
    Dispose();
    if (instance == this) {
        instance = nullptr;
    }
}

} // namespace Velkor::HyperCasual
