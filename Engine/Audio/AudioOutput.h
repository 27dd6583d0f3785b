#pragma once

#include "Engine/Audio/AudioOutputConfig.h"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class AudioDevice;
class RealTimeMixer;

// The engine's audio output service: one OpenAL device and context that every audio source plays
// through (sources find it with `scene.FindService<AudioOutput>()`).
//
// Device mode opens the system's sound device; without one the output falls back to Silent mode
// (the mix runs at wall-clock pace and is discarded), so games run the same on a machine with no
// sound card. Loopback mode renders only on request, into memory, for tests.
class AudioOutput {
public:
    using ResetListener = std::function<void()>;
    using ResetListenerId = std::uint64_t;

    // Throws std::runtime_error when not even a silent or loopback output can be made.
    explicit AudioOutput(AudioOutputConfig config = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    const AudioOutputConfig& config() const { return config_; }
    // The mode actually running: Silent when a Device could not be opened.
    AudioOutputMode mode() const { return mode_; }
    // Why the output runs in another mode than asked; empty when it does not.
    const std::string& fallbackReason() const { return fallbackReason_; }
    std::int32_t sampleRate() const;
    std::int32_t channelCount() const;
    std::string deviceName() const;

    // Re-initialises the output with its own configuration. Every source stops (its owner sees it
    // as not playing and decides what to do); clips and sources stay valid. Then the reset
    // listeners run. False when the device refused, in which case sources are stopped all the same.
    bool Reset();
    ResetListenerId AddResetListener(ResetListener listener);
    void RemoveResetListener(ResetListenerId id);

    // Loopback mode only: mixes the next `frames` sample frames and returns them interleaved,
    // `channelCount()` floats per frame, full scale at ±1.
    std::vector<float> Render(std::int32_t frames);
    // The same into `samples`, whose capacity is kept from call to call.
    void Render(std::int32_t frames, std::vector<float>& samples);

    // Where positional sources are heard from (2D sources ignore it); see AudioDevice::SetListener.
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);

    const std::shared_ptr<AudioDevice>& device() const { return device_; }

private:
    void OpenMixedInMemory(AudioOutputMode mode);

    AudioOutputConfig config_;
    AudioOutputMode mode_;
    std::string fallbackReason_;
    std::shared_ptr<AudioDevice> device_;
    std::unique_ptr<RealTimeMixer> mixer_; // after device_: stops before the device closes
    std::vector<std::pair<ResetListenerId, ResetListener>> resetListeners_;
    ResetListenerId nextListenerId_ = 1;
};

} // namespace Engine
