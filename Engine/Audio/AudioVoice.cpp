#include "Engine/Audio/AudioVoice.h"

#include "Engine/Audio/AlCoordinates.h"
#include "Engine/Audio/AlSoftExtensions.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioDevice.h"

#include <utility>

namespace Engine {

namespace {

#if !TARNWICK_AL_SOFT_EXTENSIONS
// The browser's OpenAL gives each mono source a Web Audio panner and, as Web Audio knows no
// listener-relative sources, moves the panner of every relative one each time the listener moves:
// several Web Audio parameter reads and writes a source, every frame the camera moves. A 2D voice is
// heard at the listener whatever it does, so it goes without a panner (AL_SOURCE_SPATIALIZE_SOFT off,
// which that OpenAL understands though its headers do not name it). A panner at the listener weighs
// both channels of a mono source by cos 45°; a 2D mono voice keeps that level through its gain.
constexpr ALenum kSourceSpatialize = 0x1214;
constexpr ALint kSpatializeAuto = 2;
constexpr float kCentredPannerLevel = 0.70710678f;
#endif

} // namespace

AudioVoice::AudioVoice(const std::shared_ptr<AudioDevice>& device) : device_(device) {
    if (device != nullptr) {
        source_ = device->CreateSource();
    }
}

AudioVoice::~AudioVoice() {
    Release();
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : device_(std::move(other.device_)), source_(std::exchange(other.source_, 0)), gain_(other.gain_),
      pitch_(other.pitch_), looping_(other.looping_), positional_(other.positional_),
      position_(other.position_), mono_(other.mono_) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this != &other) {
        Release();
        device_ = std::move(other.device_);
        source_ = std::exchange(other.source_, 0);
        gain_ = other.gain_;
        pitch_ = other.pitch_;
        looping_ = other.looping_;
        positional_ = other.positional_;
        position_ = other.position_;
        mono_ = other.mono_;
    }
    return *this;
}

void AudioVoice::Release() {
    if (source_ == 0) {
        return;
    }
    if (auto device = device_.lock()) {
        if (positional_ == true) {
            device->RemovePositionalVoice();
        }
        device->DeleteSource(source_);
    }
    source_ = 0;
}

bool AudioVoice::valid() const {
    return source_ != 0 && !device_.expired();
}

bool AudioVoice::Bind() const {
    if (source_ == 0) {
        return false;
    }
    auto device = device_.lock();
    if (device == nullptr) {
        return false;
    }
    device->MakeCurrent();
    return true;
}

void AudioVoice::SetClip(const AudioClip* clip) {
    if (!Bind()) {
        return;
    }
    alSourceStop(source_);
    ALuint buffer = 0;
    if (clip != nullptr) {
        buffer = clip->BufferOn(device_.lock());
    }
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    const bool mono = clip != nullptr && clip->channels() == 1;
    if (mono != mono_) {
        mono_ = mono;
        WriteGain();
    }
}

void AudioVoice::SetGain(float gain) {
    if (gain_ != gain && Bind()) {
        gain_ = gain;
        WriteGain();
    }
}

void AudioVoice::WriteGain() {
    if (!gain_) {
        return;
    }
    float level = *gain_;
#if !TARNWICK_AL_SOFT_EXTENSIONS
    if (mono_ && positional_ == false) {
        level *= kCentredPannerLevel;
    }
#endif
    alSourcef(source_, AL_GAIN, level);
}

void AudioVoice::SetPitch(float pitch) {
    if (pitch_ != pitch && Bind()) {
        alSourcef(source_, AL_PITCH, pitch);
        pitch_ = pitch;
    }
}

void AudioVoice::SetLooping(bool looping) {
    if (looping_ != looping && Bind()) {
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        looping_ = looping;
    }
}

void AudioVoice::SetPositional(bool positional) {
    if (positional_ == positional || !Bind()) {
        return;
    }
    const auto device = device_.lock();
    if (positional) {
        device->AddPositionalVoice();
    } else if (positional_ == true) {
        device->RemovePositionalVoice();
    }
    positional_ = positional;
    alSourcei(source_, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
    alSourcef(source_, AL_ROLLOFF_FACTOR, positional ? 1.0f : 0.0f);
#if TARNWICK_AL_SOFT_EXTENSIONS
    // Stereo clips keep their left and right in 2D instead of being placed around the listener.
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, positional ? AL_FALSE : AL_TRUE);
#else
    alSourcei(source_, kSourceSpatialize, positional ? kSpatializeAuto : AL_FALSE);
    WriteGain();
#endif
    if (!positional) {
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        position_ = glm::vec3(0.0f);
    }
}

void AudioVoice::SetPosition(const glm::vec3& position) {
    if (position_ != position && Bind()) {
        const glm::vec3 at = ToOpenAl(position);
        alSource3f(source_, AL_POSITION, at.x, at.y, at.z);
        position_ = position;
    }
}

void AudioVoice::Play() {
    if (Bind()) {
        alSourcePlay(source_);
    }
}

void AudioVoice::Pause() {
    if (Bind()) {
        alSourcePause(source_);
    }
}

void AudioVoice::Stop() {
    if (Bind()) {
        alSourceStop(source_);
    }
}

void AudioVoice::Rewind() {
    if (Bind()) {
        alSourceRewind(source_);
    }
}

AudioVoice::State AudioVoice::state() const {
    if (!Bind()) {
        return State::Stopped;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    switch (state) {
    case AL_INITIAL:
        return State::Initial;
    case AL_PLAYING:
        return State::Playing;
    case AL_PAUSED:
        return State::Paused;
    default:
        return State::Stopped;
    }
}

float AudioVoice::offset() const {
    if (!Bind()) {
        return 0.0f;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioVoice::SetOffset(float seconds) {
    if (Bind()) {
        alSourcef(source_, AL_SEC_OFFSET, seconds);
    }
}

} // namespace Engine
