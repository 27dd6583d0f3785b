#include "Engine/Assets/AssetLoader.h"

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/MappedFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {
namespace {

template <class Container>
Container ReadWhole(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw ContentError("", "cannot open the file");
    }
    Container contents{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        throw ContentError("", "cannot read the file");
    }
    return contents;
}

} // namespace

std::string AssetSource::ReadText() const {
    return ReadWhole<std::string>(file);
}

std::vector<std::uint8_t> AssetSource::ReadBytes() const {
    return ReadWhole<std::vector<std::uint8_t>>(file);
}

std::unique_ptr<MappedFile> AssetSource::MapBytes() const {
    auto mapped = MappedFile::Open(file);
    if (!mapped) {
        throw ContentError("", "cannot open the file");
    }
    return mapped;
}

} // namespace Engine
