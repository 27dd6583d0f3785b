#pragma once

#include "Engine/Audio/AudioPcm.h"

#include <cstdint>
#include <span>

namespace Engine {

bool LooksLikeWav(std::span<const std::uint8_t> bytes);

// RIFF/WAVE with integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo (also in the
// extensible layout). Throws AudioDecodeError.
AudioPcm DecodeWav(std::span<const std::uint8_t> bytes);

} // namespace Engine
