#include "Engine/Audio/VorbisDecoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

AudioPcm DecodeVorbis(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeOgg(bytes)) {
        throw AudioDecodeError("not an Ogg stream");
    }
    int channels = 0;
    int frequency = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                                &frequency, &decoded);
    // stb_vorbis hands back malloc'd memory.
    const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || decoded == nullptr) {
        throw AudioDecodeError("Ogg Vorbis stream cannot be decoded");
    }
    if (channels != 1 && channels != 2) {
        throw AudioDecodeError("Ogg Vorbis with " + std::to_string(channels) +
                               " channels (mono or stereo only)");
    }
    AudioPcm pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    pcm.samples.assign(decoded,
                       decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return pcm;
}

} // namespace Engine
