#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

namespace Engine {

class AudioClip;
class AudioDevice;

// One OpenAL source on a device, deleted with the voice. Once the device has closed, every call
// does nothing and the voice reads as stopped. Main thread only.
//
// The voice remembers the parameters it last gave its source and skips a setter that would write the
// same value again: callers set gain, pitch and position every frame, and in the browser each OpenAL
// call crosses into JavaScript and updates Web Audio nodes.
class AudioVoice {
public:
    enum class State { Initial, Playing, Paused, Stopped };

    explicit AudioVoice(const std::shared_ptr<AudioDevice>& device);
    ~AudioVoice();
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // False when the device had no free source or has closed.
    bool valid() const;
    std::shared_ptr<AudioDevice> device() const { return device_.lock(); }

    // Attaches the clip's buffer (null detaches); stops the voice first, as OpenAL requires.
    void SetClip(const AudioClip* clip);
    void SetGain(float gain);
    void SetPitch(float pitch);
    void SetLooping(bool looping);
    // 2D: heard at the listener, without distance or direction. Positional: placed in the world.
    void SetPositional(bool positional);
    void SetPosition(const glm::vec3& position);

    void Play();
    void Pause();
    void Stop();
    // Back to the start, not playing.
    void Rewind();
    State state() const;
    // Playback position in seconds; reads 0 unless playing or paused.
    float offset() const;
    // While playing or paused, seeks; otherwise takes effect at the next Play.
    void SetOffset(float seconds);

private:
    bool Bind() const; // makes the device's context current; false when there is none
    void Release();
    void WriteGain(); // the gain as the source is given it

    std::weak_ptr<AudioDevice> device_;
    std::uint32_t source_ = 0;
    // What the source was last given; empty until first set (OpenAL's defaults are not assumed).
    std::optional<float> gain_;
    std::optional<float> pitch_;
    std::optional<bool> looping_;
    std::optional<bool> positional_;
    std::optional<glm::vec3> position_;
    bool mono_ = false; // the attached clip has one channel
};

} // namespace Engine
