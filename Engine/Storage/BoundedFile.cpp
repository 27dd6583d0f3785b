#include "Engine/Storage/BoundedFile.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Engine {

std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    std::error_code error;
    // A directory opens as a stream on Linux and reads as nothing: refuse it rather than read it as empty.
    if (std::filesystem::is_directory(file, error)) {
        throw std::runtime_error(fmt::format("{} is a directory, not a file", file.string()));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // In pieces: a settings file is a few hundred bytes, and a buffer of the whole limit for each read
    // would cost far more than the file.
    std::string text;
    std::array<char, 16 * 1024> piece{};
    while (text.size() <= limit) {
        in.read(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), limit + 1 - text.size())));
        if (in.bad()) {
            throw std::runtime_error("cannot read " + file.string());
        }
        text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (in.eof() || in.gcount() == 0) {
            break;
        }
    }
    if (text.size() > limit) {
        throw std::runtime_error(fmt::format("{} is larger than {} bytes", file.string(), limit));
    }
    return text;
}

} // namespace Engine
