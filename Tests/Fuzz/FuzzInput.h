#pragma once

// What the fuzz entries share: the input as text, and as a file for parsers that read files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace FuzzTargets {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the input to `name` in a folder of this process's own (parsers that take a path, and
// resolve other files beside it, see nothing else there) and returns its path.
inline std::filesystem::path WriteInputFile(const std::uint8_t* data, std::size_t size,
                                            std::string_view name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnwick-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    // A new file each time: rewriting one in place makes ext4 flush it to the disk at every close.
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// A parser's error that does not say which file it is about.
inline void RequireNamesFile(const std::string& message, const std::filesystem::path& file) {
    if (message.find(file.filename().string()) == std::string::npos) {
        throw std::logic_error("the error does not name " + file.filename().string() + ": " + message);
    }
}

} // namespace FuzzTargets
