// Ogg Vorbis sound files (music and content clips).
#include "Engine/Audio/AudioDecoder.h"
#include "Engine/Audio/VorbisDecoder.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <stdexcept>

namespace FuzzTargets {

int OggVorbisAudio(const std::uint8_t* data, std::size_t size) {
    try {
        const Engine::AudioPcm pcm = Engine::DecodeVorbis({data, size});
        if ((pcm.channels != 1 && pcm.channels != 2) || pcm.frequency <= 0 ||
            pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0) {
            throw std::logic_error("a decoded sound that cannot be played");
        }
    } catch (const Engine::AudioDecodeError&) {
    }
    try {
        Engine::DecodeAudio({data, size});
    } catch (const Engine::AudioDecodeError&) {
    }
    return 0;
}

} // namespace FuzzTargets
