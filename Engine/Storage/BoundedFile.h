#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

// Settings files named on a command line are small JSON; one past this size is a mistake, or a device
// such as /dev/zero that never ends.
inline constexpr std::size_t kSettingsFileLimit = std::size_t{1} << 20;

// The whole text of `file`, reading at most `limit` + 1 bytes so that an endless file ends in bounded
// time. Throws std::runtime_error naming the file when it cannot be read or holds more than `limit`.
std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t limit = kSettingsFileLimit);

} // namespace Engine
