// WAV sound files (the game's synthesised sounds and any content clip).
#include "Engine/Audio/WavDecoder.h"
#include "Tests/Fuzz/Targets/DecodedSound.h"

namespace FuzzTargets {

int WavAudio(const std::uint8_t* data, std::size_t size) {
    return DecodeSound(Engine::DecodeWav, data, size);
}

} // namespace FuzzTargets
