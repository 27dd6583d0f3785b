#pragma once

#include "Engine/Audio/AudioPcm.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioDevice;
class MappedFile;

// A sound held in memory as 16-bit PCM, shared by the sources that play it. The samples are the
// clip's own, or seen in place in a mapped WAV file the clip keeps, which costs no heap and stays
// readable for uploads to devices met later; once a buffer holds them, the file's pages leave the
// process's memory until such an upload reads them again.
//
// The OpenAL buffer is made on the main thread the first time the clip meets a device (when a
// load request completes for an output, or at the first play), and deleted with the clip. Decoding
// may run anywhere; a clip itself is created, played and destroyed on the main thread.
class AudioClip {
public:
    // Throws std::invalid_argument unless `pcm` has 1 or 2 channels, a positive frequency and whole frames.
    AudioClip(std::string name, AudioPcm pcm);
    // Samples borrowed from `owner`, which the clip keeps alive; the same checks. `file` is the file
    // they were read from, when they were (see BufferOn).
    AudioClip(std::string name, std::span<const std::int16_t> samples, std::int32_t channels,
              std::int32_t frequency, std::shared_ptr<const MappedFile> owner,
              std::filesystem::path file = {});
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  std::int32_t channels, std::int32_t frequency);
    // Reads and decodes a WAV or Ogg Vorbis file at once; throws AudioDecodeError. The name
    // defaults to the path.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string name = {});

    const std::string& name() const { return name_; }
    // Length in seconds.
    float length() const;
    // Sample frames (one sample per channel each).
    std::int32_t samples() const;
    std::int32_t frequency() const { return frequency_; }
    std::int32_t channels() const { return channels_; }
    std::span<const std::int16_t> data() const { return samples_; }

    // The clip's buffer on `device`, uploaded on first use; 0 when the device has no room. Main thread.
    // In the browser, a clip read from a sound file that the page decoded before the game started
    // takes the page's decoded audio as its buffer's contents instead of having its samples converted
    // for Web Audio once more.
    std::uint32_t BufferOn(const std::shared_ptr<AudioDevice>& device) const;

private:
    struct Upload {
        std::weak_ptr<AudioDevice> device;
        std::uint32_t buffer = 0;
    };

    void Check() const;

    std::string name_;
    std::vector<std::int16_t> owned_;
    std::shared_ptr<const MappedFile> owner_; // keeps borrowed samples readable
    std::filesystem::path file_;              // where borrowed samples came from; empty otherwise
    std::span<const std::int16_t> samples_;
    std::int32_t channels_;
    std::int32_t frequency_;
    mutable std::vector<Upload> uploads_; // one per device the clip has played on
};

} // namespace Engine
