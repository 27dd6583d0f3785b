#include "Engine/Storage/WholeFile.h"

#include <fstream>
#include <system_error>

namespace Engine {
namespace {

template <class Bytes>
WholeFileRead ReadInto(const std::filesystem::path& file, Bytes& bytes) {
    bytes.clear();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return WholeFileRead::CannotOpen;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::size_t filled = 0;
    // A directory opens and reads as nothing; a pipe or a /proc file reports no useful size.
    std::size_t piece = error || size == 0 ? std::size_t{16 * 1024} : static_cast<std::size_t>(size);
    for (;;) {
        bytes.resize(filled + piece);
        stream.read(reinterpret_cast<char*>(bytes.data() + filled), static_cast<std::streamsize>(piece));
        filled += static_cast<std::size_t>(stream.gcount());
        // Asking for one more character tells a file read to its end from one that grew.
        if (stream.good()) {
            stream.peek();
        }
        if (stream.bad()) {
            bytes.clear();
            return WholeFileRead::CannotRead;
        }
        if (stream.eof()) {
            break;
        }
        piece = 16 * 1024;
    }
    bytes.resize(filled);
    return WholeFileRead::Done;
}

} // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    return ReadInto(file, bytes);
}

WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::vector<char>& bytes) {
    return ReadInto(file, bytes);
}

WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    return ReadInto(file, bytes);
}

} // namespace Engine
