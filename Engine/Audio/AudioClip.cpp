#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/AudioDecoder.h"
#include "Engine/Audio/AudioDevice.h"

#include <stdexcept>
#include <utility>

namespace Engine {

AudioClip::AudioClip(std::string name, AudioPcm pcm)
    : name_(std::move(name)), owned_(std::move(pcm.samples)), samples_(owned_), channels_(pcm.channels),
      frequency_(pcm.frequency) {
    Check();
    uploads_.reserve(1); // the one device a game plays on: its upload adds no storage
}

AudioClip::AudioClip(std::string name, std::span<const std::int16_t> samples, std::int32_t channels,
                     std::int32_t frequency, std::shared_ptr<const void> owner)
    : name_(std::move(name)), owner_(std::move(owner)), samples_(samples), channels_(channels),
      frequency_(frequency) {
    Check();
    uploads_.reserve(1);
}

void AudioClip::Check() const {
    if (channels_ != 1 && channels_ != 2) {
        throw std::invalid_argument("audio clip '" + name_ + "': channels must be 1 or 2");
    }
    if (frequency_ <= 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': frequency must be positive");
    }
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': samples do not fill whole frames");
    }
}

AudioClip::~AudioClip() {
    for (const Upload& upload : uploads_) {
        if (auto device = upload.device.lock()) {
            device->DeleteBuffer(upload.buffer);
        }
    }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  std::int32_t channels, std::int32_t frequency) {
    return std::make_shared<AudioClip>(std::move(name), AudioPcm{std::move(samples), channels, frequency});
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string name) {
    AudioPcm pcm = DecodeAudioFile(path);
    return std::make_shared<AudioClip>(name.empty() ? path.string() : std::move(name), std::move(pcm));
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples()) / frequency_);
}

std::int32_t AudioClip::samples() const {
    return static_cast<std::int32_t>(samples_.size() / static_cast<std::size_t>(channels_));
}

std::uint32_t AudioClip::BufferOn(const std::shared_ptr<AudioDevice>& device) const {
    std::erase_if(uploads_, [](const Upload& upload) { return upload.device.expired(); });
    for (const Upload& upload : uploads_) {
        if (upload.device.lock() == device) {
            return upload.buffer;
        }
    }
    const ALuint buffer = device->CreateBuffer();
    if (buffer == 0) {
        return 0;
    }
    const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), frequency_);
    uploads_.push_back({device, buffer});
    return buffer;
}

} // namespace Engine
