#pragma once

#include "Engine/Audio/AudioPcm.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Engine {

bool LooksLikeWav(std::span<const std::uint8_t> bytes);

// RIFF/WAVE with integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo (also in the
// extensible layout). Throws AudioDecodeError.
AudioPcm DecodeWav(std::span<const std::uint8_t> bytes);

// The samples of a WAV whose data chunk already is what DecodeWav would make (16-bit integer PCM
// on a little-endian machine), seen in place; none for any other WAV. Throws AudioDecodeError as
// DecodeWav does.
struct WavSamplesView {
    std::span<const std::int16_t> samples;
    std::int32_t channels = 1;
    std::int32_t frequency = 0;
};
std::optional<WavSamplesView> ViewWavSamples(std::span<const std::uint8_t> bytes);

} // namespace Engine
