#include "Engine/Storage/BoundedFile.h"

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
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    const auto read = static_cast<std::size_t>(in.gcount());
    if (read > limit) {
        throw std::runtime_error(fmt::format("{} is larger than {} bytes", file.string(), limit));
    }
    text.resize(read);
    return text;
}

} // namespace Engine
