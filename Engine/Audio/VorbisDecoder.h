#pragma once

#include "Engine/Audio/AudioPcm.h"

#include <cstdint>
#include <span>

namespace Engine {

bool LooksLikeOgg(std::span<const std::uint8_t> bytes);

// An Ogg Vorbis stream, mono or stereo, decoded whole. Throws AudioDecodeError.
AudioPcm DecodeVorbis(std::span<const std::uint8_t> bytes);

} // namespace Engine
