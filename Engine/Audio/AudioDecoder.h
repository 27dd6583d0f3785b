#pragma once

#include "Engine/Audio/AudioPcm.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace Engine {

// Decodes WAV or Ogg Vorbis, told apart by their content. Throws AudioDecodeError. Thread-safe.
AudioPcm DecodeAudio(std::span<const std::uint8_t> bytes);
AudioPcm DecodeAudioFile(const std::filesystem::path& path);

} // namespace Engine
