#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/AudioDecoder.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Storage/MappedFile.h"

#include <stdexcept>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace Engine {
namespace {

#if defined(__EMSCRIPTEN__)
// The page decodes the sounds before the game starts and keeps each decoded Web Audio buffer, by
// file, for the first upload of that file (Module.takeDecodedSound hands it over once). Giving it to
// the OpenAL buffer spares converting every sample to floats again in JavaScript: about 7 ms for a
// music track, in the frame that starts the level. The page's buffer is the decoder's own output,
// which the 16-bit file only rounds. Anything that does not fit (another shape of sound, a page or an
// OpenAL without these objects) answers 0, and the samples are uploaded as usual.
// clang-format off
EM_JS(int, AdoptDecodedSound, (std::uint32_t buffer, const char* file, int channels, int frames, int rate), {
    if (typeof AL === "undefined" || !AL.currentCtx || !Module.takeDecodedSound) {
        return 0;
    }
    const target = AL.buffers[buffer];
    if (!target) {
        return 0;
    }
    const audio = Module.takeDecodedSound(UTF8ToString(file));
    if (!audio || audio.numberOfChannels !== channels || audio.length !== frames ||
        audio.sampleRate !== rate) {
        return 0;
    }
    target.audioBuf = audio;
    target.frequency = rate;
    target.bytesPerSample = 2;
    target.channels = channels;
    target.length = frames;
    return 1;
});
// clang-format on
#endif

} // namespace

AudioClip::AudioClip(std::string name, AudioPcm pcm)
    : name_(std::move(name)), owned_(std::move(pcm.samples)), samples_(owned_), channels_(pcm.channels),
      frequency_(pcm.frequency) {
    Check();
    uploads_.reserve(1); // the one device a game plays on: its upload adds no storage
}

AudioClip::AudioClip(std::string name, std::span<const std::int16_t> samples, std::int32_t channels,
                     std::int32_t frequency, std::shared_ptr<const MappedFile> owner,
                     std::filesystem::path file)
    : name_(std::move(name)), owner_(std::move(owner)), file_(std::move(file)), samples_(samples),
      channels_(channels), frequency_(frequency) {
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
#if defined(__EMSCRIPTEN__)
    const bool adopted =
        !file_.empty() && AdoptDecodedSound(buffer, file_.c_str(), channels_, samples(), frequency_) != 0;
#else
    const bool adopted = false;
#endif
    if (!adopted) {
        const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(buffer, format, samples_.data(),
                     static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), frequency_);
        // OpenAL keeps a copy; the file's pages read for it would sit beside it (a level's music:
        // 2.7 MiB) until another device's upload reads them again.
        if (owner_) {
            owner_->DropResidentPages();
        }
    }
    uploads_.push_back({device, buffer});
    return buffer;
}

} // namespace Engine
