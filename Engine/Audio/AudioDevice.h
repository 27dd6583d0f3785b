#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// One open OpenAL device with its single context, and every AL source and buffer made on it.
//
// Sources and buffers are handed out by name and deleted here, so closing the device never leaves
// AL objects behind; holders keep a weak_ptr to the device and stop touching their names once it
// has gone. Every call makes the device's context current first, so several devices may coexist
// (tests open one loopback device each). Main thread only, except `Render`.
class AudioDevice {
public:
    // A playback device by name (empty: the default one); null when it cannot be opened.
    static std::shared_ptr<AudioDevice> OpenPlayback(const std::string& name, std::vector<ALCint> attributes,
                                                     std::string& error);
    // A loopback device rendering float samples; `attributes` must name channels, type and rate.
    static std::shared_ptr<AudioDevice> OpenLoopback(std::vector<ALCint> attributes, std::string& error);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void MakeCurrent() const;

    ALuint CreateSource(); // 0 when the device has no more sources
    void DeleteSource(ALuint source);
    ALuint CreateBuffer(); // 0 on failure
    void DeleteBuffer(ALuint buffer);
    void StopAllSources();

    // Where positional voices are heard from. It reaches OpenAL only while one exists (a 2D voice
    // sounds the same wherever the listener is), and a part that did not change is not sent again:
    // in the browser each write moves the Web Audio listener and every panner.
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    // Kept by the voices: one call when a voice becomes positional, one when it stops being so or
    // goes.
    void AddPositionalVoice();
    void RemovePositionalVoice();

    // Re-initialises the output with the given attributes, keeping sources and buffers.
    bool Reset();
    // Mixes `frames` sample frames into `out` (loopback devices only). Safe from a mixer thread.
    void Render(float* out, std::int32_t frames);

    bool isLoopback() const { return loopback_; }
    std::int32_t sampleRate() const;
    std::string name() const;

private:
    AudioDevice(ALCdevice* device, bool loopback, std::vector<ALCint> attributes);
    bool CreateContext(std::string& error);
    void SendListener();

    ALCdevice* device_;
    ALCcontext* context_ = nullptr;
    bool loopback_;
    std::vector<ALCint> attributes_; // zero-terminated
    // Extension entry points, looked up by name on the device (signatures as the extensions define
    // them); null where the library lacks them.
    using ResetDeviceFunction = ALCboolean (*)(ALCdevice*, const ALCint*);
    using RenderSamplesFunction = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    ResetDeviceFunction resetDevice_ = nullptr;
    RenderSamplesFunction renderSamples_ = nullptr;
    // Every source and buffer made here, in no order.
    std::vector<ALuint> sources_;
    std::vector<ALuint> buffers_;
    static constexpr std::size_t kNamesReserved = 256;
    // Takes `name` off the list; false when it is not there.
    static bool Unlist(std::vector<ALuint>& names, ALuint name);
    std::mutex mixMutex_; // a reset must not run inside a render
    std::int32_t positionalVoices_ = 0;
    // The listener as asked (world coordinates) and as OpenAL last got it; empty until then.
    using Orientation = std::pair<glm::vec3, glm::vec3>; // forward, up
    std::optional<glm::vec3> listenerPosition_;
    std::optional<Orientation> listenerOrientation_;
    std::optional<glm::vec3> sentListenerPosition_;
    std::optional<Orientation> sentListenerOrientation_;
};

} // namespace Engine
