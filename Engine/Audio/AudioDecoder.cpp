#include "Engine/Audio/AudioDecoder.h"

#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Audio/WavDecoder.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Engine {

AudioPcm DecodeAudio(std::span<const std::uint8_t> bytes) {
    if (LooksLikeWav(bytes)) {
        return DecodeWav(bytes);
    }
    if (LooksLikeOgg(bytes)) {
        return DecodeVorbis(bytes);
    }
    throw AudioDecodeError("not a WAV or Ogg Vorbis file");
}

AudioPcm DecodeAudioFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw AudioDecodeError("cannot open " + path.string());
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    try {
        return DecodeAudio(bytes);
    } catch (const AudioDecodeError& error) {
        throw AudioDecodeError(path.string() + ": " + error.what());
    }
}

} // namespace Engine
