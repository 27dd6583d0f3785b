#pragma once

#include <filesystem>
#include <vector>

namespace SoundSynth {

// Writes mono samples in [-1, 1] as a 16-bit PCM WAV file; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

} // namespace SoundSynth
