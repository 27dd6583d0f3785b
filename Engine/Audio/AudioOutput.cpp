/*
 * Chooses an OpenAL device at construction, then forwards rendering, listener and reset calls to
 * it. A Device request tries playback first and drops to Silent when that fails. Silent and
 * Loopback both open a loopback device, and Silent adds a RealTimeMixer for it. A finished
 * constructor guarantees a non-null device_, so the other methods use it unchecked. Later choices
 * go by mode_, which can differ from config_.mode.
 */
#include "Engine/Audio/AudioOutput.h"

#include "Engine/Audio/AlSoftExtensions.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/RealTimeMixer.h"

#include <stdexcept>

namespace Engine {
namespace {

#if TARNWICK_AL_SOFT_EXTENSIONS
constexpr std::int32_t kDefaultMixRate = 48000;
#endif

std::vector<ALCint> CommonAttributes(const AudioOutputConfig& config) {
#if TARNWICK_AL_SOFT_EXTENSIONS
    // No effect sends: the engine makes no effect slots, so they would carry nothing, and OpenAL Soft
    // sizes every voice it keeps (256 from the start) by their count.
    return {ALC_HRTF_SOFT, config.hrtf ? ALC_TRUE : ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0};
#else
    (void)config;
    return {};
#endif
}

} // namespace

// config_ is declared before mode_, so mode_ reads the stored configuration and not the moved-from
// parameter.
AudioOutput::AudioOutput(AudioOutputConfig config) : config_(std::move(config)), mode_(config_.mode) {
    if (mode_ == AudioOutputMode::Device) {
        std::vector<ALCint> attributes = CommonAttributes(config_);
        if (config_.sampleRate > 0) {
            attributes.insert(attributes.end(), {ALC_FREQUENCY, config_.sampleRate});
        }
        device_ = AudioDevice::OpenPlayback(config_.deviceName, std::move(attributes), fallbackReason_);
        if (device_ != nullptr) {
            return;
        }
        // Must change before the mixer is made: in Device mode channelCount() answers 2, which
        // would be wrong for a Mono mix.
        mode_ = AudioOutputMode::Silent;
    }
    OpenMixedInMemory(mode_);
}

void AudioOutput::OpenMixedInMemory(AudioOutputMode mode) {
    std::vector<ALCint> attributes = CommonAttributes(config_);
#if TARNWICK_AL_SOFT_EXTENSIONS
    // A loopback device has no rate of its own to fall back on, so 0 becomes 48000 here.
    const ALCint rate = config_.sampleRate > 0 ? config_.sampleRate : kDefaultMixRate;
    const ALCint channels = config_.speakers == AudioSpeakers::Mono ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT, ALC_FREQUENCY, rate});
#endif
    std::string error;
    device_ = AudioDevice::OpenLoopback(std::move(attributes), error);
    if (device_ == nullptr) {
        throw std::runtime_error("audio output: " + error);
    }
    if (mode == AudioOutputMode::Silent) {
        mixer_ = std::make_unique<RealTimeMixer>(device_, channelCount());
    }
}

AudioOutput::~AudioOutput() {
    mixer_.reset();
}

std::int32_t AudioOutput::sampleRate() const {
    return device_->sampleRate();
}

std::int32_t AudioOutput::channelCount() const {
    if (mode_ == AudioOutputMode::Device) {
        return 2; // a playback device's layout is its own; report the common case
    }
    // The enumerators' values are the channel counts, so Mono gives 1 and Stereo 2, matching the
    // layout requested in OpenMixedInMemory.
    return static_cast<std::int32_t>(config_.speakers);
}

std::string AudioOutput::deviceName() const {
    return device_->name();
}

bool AudioOutput::Reset() {
    const bool reset = device_->Reset();
    // OpenAL keeps sources playing through a reset; the engine's contract is that they stop.
    device_->StopAllSources();
    const auto listeners = resetListeners_; // a listener may remove itself
    // Runs even when the device refused the reset. Because of the copy, a listener removed by an
    // earlier one still runs this time, and one added during the loop waits for the next reset.
    for (const auto& [id, listener] : listeners) {
        listener();
    }
    return reset;
}

AudioOutput::ResetListenerId AudioOutput::AddResetListener(ResetListener listener) {
    const ResetListenerId id = nextListenerId_++;
    resetListeners_.emplace_back(id, std::move(listener));
    return id;
}

void AudioOutput::RemoveResetListener(ResetListenerId id) {
    std::erase_if(resetListeners_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<float> AudioOutput::Render(std::int32_t frames) {
    std::vector<float> samples;
    Render(frames, samples);
    return samples;
}

void AudioOutput::Render(std::int32_t frames, std::vector<float>& samples) {
    if (mode_ != AudioOutputMode::Loopback) {
        throw std::logic_error("AudioOutput::Render needs an output in loopback mode");
    }
    // The clamp comes before the cast because a negative count would turn into a huge size. 480
    // stereo frames give 960 floats; zero or fewer leave the vector empty.
    samples.resize(static_cast<std::size_t>(frames > 0 ? frames : 0) *
                   static_cast<std::size_t>(channelCount()));
    if (frames > 0) {
        device_->Render(samples.data(), frames);
    }
}

void AudioOutput::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    device_->SetListener(position, forward, up);
}

} // namespace Engine
