#pragma once

#include "Engine/Audio/AudioDecoder.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <stdexcept>

namespace FuzzTargets {

// Decodes the input with `decode` (one format's decoder) and again by content as a clip load does:
// a decode error is the decoders' report, and a sound that decodes must be playable.
template <class Decode>
int DecodeSound(Decode decode, const std::uint8_t* data, std::size_t size) {
    try {
        const Engine::AudioPcm pcm = decode(std::span<const std::uint8_t>(data, size));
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
