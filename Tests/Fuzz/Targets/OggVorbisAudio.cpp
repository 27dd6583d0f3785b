// Ogg Vorbis sound files (music and content clips).
#include "Engine/Audio/VorbisDecoder.h"
#include "Tests/Fuzz/Targets/DecodedSound.h"

namespace FuzzTargets {

int OggVorbisAudio(const std::uint8_t* data, std::size_t size) {
    return DecodeSound(Engine::DecodeVorbis, data, size);
}

} // namespace FuzzTargets
