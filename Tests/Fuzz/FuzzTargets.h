#pragma once

// Every parser of outside input as one fuzz entry each: bytes in, 0 out. An entry catches only the
// error its parser reports by design (and checks that error names the file where the parser's API has
// one); anything else escaping, a crash, a sanitizer report or a hang is a finding. libFuzzer builds
// link one entry each (LibFuzzerMain.cpp); the GoogleTest runner drives them all.
#include <cstddef>
#include <cstdint>

namespace FuzzTargets {

int TemplateJson(const std::uint8_t* data, std::size_t size);
int SaveRecordJson(const std::uint8_t* data, std::size_t size);
int AdKeysJson(const std::uint8_t* data, std::size_t size);
int AttributionJson(const std::uint8_t* data, std::size_t size);
int LocalAdSettingsJson(const std::uint8_t* data, std::size_t size);
int AbGroupOverrides(const std::uint8_t* data, std::size_t size);
int DeviceProfileText(const std::uint8_t* data, std::size_t size);
int WavAudio(const std::uint8_t* data, std::size_t size);
int OggVorbisAudio(const std::uint8_t* data, std::size_t size);
int GltfMesh(const std::uint8_t* data, std::size_t size);
int PngTexture(const std::uint8_t* data, std::size_t size);

} // namespace FuzzTargets
