/*
 * Picks a decoder by looking at the bytes, so a file's extension plays no part. The file variant
 * reads everything into memory first, then takes the same route.
 */
#include "Engine/Audio/AudioDecoder.h"

#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Audio/WavDecoder.h"
#include "Engine/Storage/WholeFile.h"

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
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, bytes)) {
    case WholeFileRead::Done:
        break;
    case WholeFileRead::CannotOpen:
        throw AudioDecodeError("cannot open " + path.string());
    case WholeFileRead::CannotRead:
        throw AudioDecodeError("cannot read " + path.string());
    }
    // The read errors above already name the path; only decoding errors need it put in front, as
    // in "a.wav: not a WAV or Ogg Vorbis file".
    try {
        return DecodeAudio(bytes);
    } catch (const AudioDecodeError& error) {
        throw AudioDecodeError(path.string() + ": " + error.what());
    }
}

} // namespace Engine
