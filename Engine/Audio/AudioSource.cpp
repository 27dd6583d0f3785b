/*
 * Drives one reusable main voice and a list of one-shot voices from the component's fields.
 * Setters store a value and pass it to the voices that exist; Play sends the main voice's settings
 * again before starting it. attached_ keeps the bound clip alive and lets a replay skip binding
 * it. pendingTime_ holds a seek made while stopped until Play uses it. LateUpdate drops finished
 * one-shots and moves positional voices with the object.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/Scene.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {
// One-shots beyond this many on one source cut the oldest: a burst of hits stays bounded.
constexpr std::size_t kMaxOneShots = 16;

float ClampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}
float ClampPitch(float pitch) {
    return std::max(pitch, 0.0f);
}
} // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

std::shared_ptr<AudioDevice> AudioSource::OutputDevice() const {
    const auto* output = scene().FindService<AudioOutput>();
    return output != nullptr ? output->device() : nullptr;
}

AudioVoice* AudioSource::MainVoice() {
    auto device = OutputDevice();
    if (device == nullptr) {
        return nullptr;
    }
    // A voice's source belongs to one device, so a different output needs a new voice. That one
    // starts without a buffer, and clearing attached_ makes Play bind the clip again.
    if (!voice_ || voice_->device() != device) {
        voice_.emplace(device);
        attached_.reset();
    }
    return voice_->valid() ? &*voice_ : nullptr;
}

void AudioSource::Place(AudioVoice& voice) {
    const bool positional = spatialBlend_ > 0.0f;
    voice.SetPositional(positional);
    // A 2D voice was put at zero relative to the listener by SetPositional, so it must not get the
    // object's position.
    if (positional) {
        voice.SetPosition(transform().position());
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) {
        return;
    }
    clip_ = std::move(clip);
    pendingTime_ = 0.0f;
    if (voice_) {
        // The voice lets go of the buffer before attached_ drops what may be the last reference to
        // the old clip.
        voice_->SetClip(nullptr); // stops it
        attached_.reset();
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    if (voice_) {
        voice_->SetGain(volume_);
    }
    for (OneShot& shot : oneShots_) {
        shot.voice.SetGain(volume_ * shot.volumeScale);
    }
}

void AudioSource::SetPitch(float pitch) {
    // Stored unclamped: after SetPitch(-1) the voices get 0 while pitch() returns -1.
    pitch_ = pitch;
    if (voice_) {
        voice_->SetPitch(ClampPitch(pitch_));
    }
    for (OneShot& shot : oneShots_) {
        shot.voice.SetPitch(ClampPitch(pitch_));
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) {
        voice_->SetLooping(loop_);
    }
}

void AudioSource::SetSpatialBlend(float spatialBlend) {
    spatialBlend_ = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (voice_) {
        Place(*voice_);
    }
    for (OneShot& shot : oneShots_) {
        Place(shot.voice);
    }
}

void AudioSource::Play() {
    if (clip_ == nullptr) {
        return;
    }
    AudioVoice* voice = MainVoice();
    if (voice == nullptr) {
        return;
    }
    if (attached_ != clip_) {
        voice->SetClip(clip_.get());
        attached_ = clip_;
    }
    // Fields may have been written by content since the last play.
    voice->SetGain(ClampVolume(volume_));
    voice->SetPitch(ClampPitch(pitch_));
    voice->SetLooping(loop_);
    Place(*voice);
    // Playing a paused source would resume it, so it is rewound first. An offset set on the
    // rewound source takes effect when it starts: after SetTime(2) while stopped, this Play begins
    // at 2 s and the next at 0.
    voice->Rewind();
    if (pendingTime_ > 0.0f) {
        voice->SetOffset(pendingTime_);
    }
    pendingTime_ = 0.0f;
    voice->Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (clip == nullptr) {
        return;
    }
    auto device = OutputDevice();
    if (device == nullptr) {
        return;
    }
    // Finished shots go first so that they do not count towards the limit. If 16 remain, the front
    // one is the oldest, and removing it frees its source before the new voice asks for one.
    DropFinishedOneShots();
    if (oneShots_.size() >= kMaxOneShots) {
        oneShots_.pop_front();
    }
    OneShot shot{std::move(clip), AudioVoice(device), std::max(volumeScale, 0.0f)};
    if (!shot.voice.valid()) {
        return; // the device has no free source: the sound is dropped
    }
    shot.voice.SetClip(shot.clip.get());
    shot.voice.SetGain(ClampVolume(volume_) * shot.volumeScale);
    shot.voice.SetPitch(ClampPitch(pitch_));
    // A looping shot would not reach Stopped by itself and so would stay in the list.
    shot.voice.SetLooping(false);
    Place(shot.voice);
    shot.voice.Play();
    // Moving a voice hands over its source name and leaves 0 behind, so destroying the local does
    // not delete the playing source.
    oneShots_.push_back(std::move(shot));
}

void AudioSource::DropFinishedOneShots() {
    std::erase_if(oneShots_, [](const OneShot& shot) {
        const auto state = shot.voice.state();
        // Paused shots stay for UnPause. A voice whose device has gone reads as Stopped and is
        // dropped too.
        return state == AudioVoice::State::Stopped || state == AudioVoice::State::Initial;
    });
}

void AudioSource::Stop() {
    pendingTime_ = 0.0f;
    if (voice_) {
        voice_->Stop();
    }
    // One-shots are destroyed, which gives back their sources, while the main voice is kept for
    // the next Play.
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (voice_ && voice_->state() == AudioVoice::State::Playing) {
        voice_->Pause();
    }
    for (OneShot& shot : oneShots_) {
        if (shot.voice.state() == AudioVoice::State::Playing) {
            shot.voice.Pause();
        }
    }
}

void AudioSource::UnPause() {
    // Play would start a stopped source from the beginning, so only a paused one is resumed.
    if (voice_ && voice_->state() == AudioVoice::State::Paused) {
        voice_->Play();
    }
    for (OneShot& shot : oneShots_) {
        if (shot.voice.state() == AudioVoice::State::Paused) {
            shot.voice.Play();
        }
    }
}

bool AudioSource::isPlaying() const {
    if (voice_ && voice_->state() == AudioVoice::State::Playing) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const OneShot& shot) { return shot.voice.state() == AudioVoice::State::Playing; });
}

float AudioSource::time() const {
    if (voice_) {
        const auto state = voice_->state();
        if (state == AudioVoice::State::Playing || state == AudioVoice::State::Paused) {
            return voice_->offset();
        }
    }
    // After a clip ends by itself this is 0, since Play cleared it, unless a later seek set it.
    return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* clip = attached_ != nullptr ? attached_.get() : clip_.get();
    if (clip == nullptr) {
        return;
    }
    // OpenAL refuses an offset at or past the end; the last frame is as far as a seek goes.
    const float last =
        std::max(0.0f, static_cast<float>(clip->samples() - 1) / static_cast<float>(clip->frequency()));
    // With samples() and frequency() both 48000, last is 47999 / 48000, so a seek to 5 s lands
    // just under 1 s.
    seconds = std::clamp(seconds, 0.0f, last);
    if (voice_) {
        const auto state = voice_->state();
        if (state == AudioVoice::State::Playing || state == AudioVoice::State::Paused) {
            voice_->SetOffset(seconds);
            return;
        }
    }
    pendingTime_ = seconds;
}

void AudioSource::OnEnable() {
    // OnDisable stops the voices, so enabling again starts the clip over instead of resuming it.
    if (playOnAwake_ && clip_ != nullptr) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    DropFinishedOneShots();
    if (spatialBlend_ > 0.0f) {
        const glm::vec3 position = transform().position();
        if (voice_) {
            voice_->SetPosition(position);
        }
        for (OneShot& shot : oneShots_) {
            shot.voice.SetPosition(position);
        }
    }
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

void AudioSource::ReleaseVoices() {
    oneShots_.clear();
    // Deletes the source before attached_ releases the clip whose buffer it used.
    voice_.reset();
    attached_.reset();
}

} // namespace Engine
