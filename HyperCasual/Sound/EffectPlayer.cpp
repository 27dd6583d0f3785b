/*
 * Plays effects through the SoundManager when there is one, by the clip's name, and otherwise on
 * an audio source the caller supplies. LoopedEffect remembers which channel or source it used, so
 * that Stop and Playing can find the sound again. Each call looks the manager up anew.
 */
#include "HyperCasual/Sound/EffectPlayer.h"

#include "HyperCasual/Sound/Channel.h"
#include "HyperCasual/Sound/SoundManager.h"

namespace Velkor::HyperCasual {

namespace {
// An index outside the list, such as the -1 that Stop leaves behind, gives null.
SoundManager::Channel* ChannelAt(const SoundManager& manager, std::int32_t index) {
    const auto& channels = manager.seChannelList();
    if (index < 0 || index >= static_cast<std::int32_t>(channels.size())) {
        return nullptr;
    }
    return channels[static_cast<std::size_t>(index)].get();
}
} // namespace

void EffectPlayer::PlayOneShot(Engine::AudioSource* fallback,
                               const std::shared_ptr<const Engine::AudioClip>& clip, float pitch) {
    if (clip == nullptr) {
        return;
    }
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->PlaySe(clip->name(), 0.0f, false, true, pitch);
        return;
    }
    if (fallback != nullptr) {
        fallback->SetPitch(pitch);
        fallback->PlayOneShot(clip);
    }
}

void EffectPlayer::Preload(const std::shared_ptr<const Engine::AudioClip>& clip) {
    if (clip == nullptr) {
        return;
    }
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->Preload(clip->name());
    }
}

void LoopedEffect::Play(Engine::AudioSource* fallback, const std::shared_ptr<const Engine::AudioClip>& clip) {
    // A repeated call while the loop sounds changes nothing, so callers may call this every frame.
    if (clip == nullptr || Playing()) {
        return;
    }
    if (SoundManager* manager = SoundManager::Instance()) {
        channel_ = manager->PlaySe(clip->name(), 0.0f, true);
        clip_ = clip;
        return;
    }
    if (fallback != nullptr) {
        fallback_ = fallback;
        fallback->SetClip(clip);
        fallback->SetLoop(true);
        fallback->Play();
    }
}

void LoopedEffect::Stop() {
    // Playing() is asked first because the channel may have passed to another sound, which StopSe
    // would cut off.
    if (SoundManager* manager = SoundManager::Instance(); manager != nullptr && Playing()) {
        manager->StopSe(channel_);
    }
    channel_ = -1;
    // Checked even when a manager exists, as the loop may have begun on the fallback before there
    // was one.
    if (Engine::AudioSource* source = fallback_.get(); source != nullptr && source->isPlaying()) {
        source->Stop();
    }
    fallback_.Reset();
}

bool LoopedEffect::Playing() const {
    if (const SoundManager* manager = SoundManager::Instance()) {
        const SoundManager::Channel* channel = ChannelAt(*manager, channel_);
        // The index alone proves nothing once channels are reused, so the channel must be busy
        // with a clip of the same name.
        if (channel != nullptr && channel->Busy() && clip_ != nullptr &&
            channel->HasClipNamed(clip_->name())) {
            return true;
        }
    }
    const Engine::AudioSource* source = fallback_.get();
    return source != nullptr && source->isPlaying();
}

} // namespace Velkor::HyperCasual
