#pragma once

#include "Engine/Audio/AudioVoice.h"
#include "Engine/Core/Behaviour.h"

#include <list>
#include <memory>
#include <optional>

namespace Engine {

class AudioClip;
class AudioDevice;

// Plays clips through the scene's AudioOutput service: one main voice (`Play`, with loop and
// playback position) plus any number of overlapping one-shots (`PlayOneShot`). OpenAL sources are
// made at the first play and released when the component is destroyed.
//
// 2D by default: heard at the listener at its own volume. A spatialBlend above 0 places the sound at
// the object (OpenAL does not blend; any positive value is fully positional). Without an
// AudioOutput in the scene a source plays nothing and reports not playing. When the output is reset
// every voice stops and reads as not playing; what to do about it is the owner's choice.
class AudioSource final : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    template <class V>
    void Fields(V& v) {
        v("clip", clip_);
        v("volume", volume_);
        v("pitch", pitch_);
        v("loop", loop_);
        v("playOnAwake", playOnAwake_);
        v("spatialBlend", spatialBlend_);
    }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops the main voice; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // Linear gain, 0 to 1; scales one-shots too.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback rate: 2 plays an octave higher and twice as fast. Applies to one-shots too.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float spatialBlend);

    // Plays the clip from the start (or from a position set while stopped); restarts it if playing.
    void Play();
    // Plays `clip` once over whatever else plays, at volume × volumeScale and the current pitch.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main voice and every one-shot.
    void Stop();
    // Makes the main voice (its OpenAL source) now rather than at the first play, for sources that
    // play often. Nothing without an output.
    void PrepareVoice() { MainVoice(); }
    void Pause();
    void UnPause();
    // The main voice or a one-shot is playing (a paused source is not).
    bool isPlaying() const;
    // Playback position of the main voice in seconds.
    float time() const;
    // Seeks while playing or paused; otherwise the next Play starts there. Clamped to the clip.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip; // before the voice: the voice detaches the buffer first
        AudioVoice voice;
        float volumeScale;
    };

    std::shared_ptr<AudioDevice> OutputDevice() const;
    AudioVoice* MainVoice(); // made on first use; null without an output
    void Place(AudioVoice& voice);
    void DropFinishedOneShots();
    void ReleaseVoices();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;

    std::shared_ptr<const AudioClip> attached_; // the clip whose buffer the main voice holds
    std::optional<AudioVoice> voice_;           // after attached_: released first
    float pendingTime_ = 0.0f;
    std::list<OneShot> oneShots_; // a list: erasing never moves a clip away from its playing voice
};

} // namespace Engine
