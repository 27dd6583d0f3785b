#include "Engine/Audio/VorbisDecoder.h"

#include "Engine/Audio/VorbisHeaderCheck.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {
// Far past any clip or music track of a game, short of a decode that fills the memory.
constexpr std::size_t kMaxSeconds = 20 * 60;
constexpr unsigned kMaxSampleRate = 192000;
constexpr int kDecoderMemory[] = {2 << 20, 32 << 20};
} // namespace

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

AudioPcm DecodeVorbis(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeOgg(bytes)) {
        throw AudioDecodeError("not an Ogg stream");
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw AudioDecodeError("Ogg Vorbis stream larger than 2 GiB");
    }
    if (const std::optional<std::string> problem = CheckVorbisHeaders(bytes)) {
        throw AudioDecodeError(*problem);
    }
    // All of the decoder's memory comes from one buffer of ours, so a damaged stream can neither
    // have it allocate without bound nor leak what it took on an error path. Most streams fit the
    // small one; a larger one is tried once before the stream is refused.
    std::unique_ptr<char[]> memory; // left uninitialised: the decoder writes before it reads
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> stream(nullptr, &stb_vorbis_close);
    for (const int bytesOfMemory : kDecoderMemory) {
        memory.reset(new char[static_cast<std::size_t>(bytesOfMemory)]);
        const stb_vorbis_alloc alloc{memory.get(), bytesOfMemory};
        int error = 0;
        stream.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
        if (stream || error != VORBIS_outofmem) {
            break;
        }
    }
    if (!stream) {
        throw AudioDecodeError("Ogg Vorbis stream cannot be decoded");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream.get());
    if (info.channels != 1 && info.channels != 2) {
        throw AudioDecodeError("Ogg Vorbis with " + std::to_string(info.channels) +
                               " channels (mono or stereo only)");
    }
    if (info.sample_rate == 0 || info.sample_rate > kMaxSampleRate) {
        throw AudioDecodeError("Ogg Vorbis at " + std::to_string(info.sample_rate) + " Hz (1 to " +
                               std::to_string(kMaxSampleRate) + " Hz only)");
    }
    // Frame by frame rather than in one call: a damaged stream can decode to far more sound than any
    // clip holds (the one-call decoder then overflows its buffer size), so the length is bounded.
    const std::size_t maxSamples =
        static_cast<std::size_t>(info.sample_rate) * kMaxSeconds * static_cast<std::size_t>(info.channels);
    AudioPcm pcm;
    pcm.channels = info.channels;
    pcm.frequency = static_cast<std::int32_t>(info.sample_rate);
    std::vector<short> frame(static_cast<std::size_t>(info.channels) * 4096);
    for (;;) {
        const int frames = stb_vorbis_get_frame_short_interleaved(stream.get(), info.channels, frame.data(),
                                                                  static_cast<int>(frame.size()));
        if (frames <= 0) {
            break;
        }
        const std::size_t samples =
            static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
        if (pcm.samples.size() + samples > maxSamples) {
            throw AudioDecodeError("Ogg Vorbis stream longer than " + std::to_string(kMaxSeconds / 60) +
                                   " minutes");
        }
        pcm.samples.insert(pcm.samples.end(), frame.begin(),
                           frame.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    return pcm;
}

} // namespace Engine
