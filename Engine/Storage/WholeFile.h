#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// How reading a whole file ended.
enum class WholeFileRead { Done, CannotOpen, CannotRead };

// Reads all of `file` into `bytes` (replacing what it held) in a few large reads: the size is asked
// first, and whatever the file holds beyond it (a file still growing, or one whose size the system
// does not know) is read on in pieces. Copying a stream character by character costs a call per
// byte, which a browser build pays many times over.
WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::string& bytes);
WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::vector<char>& bytes);
WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

} // namespace Engine
