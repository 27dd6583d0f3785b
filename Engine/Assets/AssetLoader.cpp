/*
 * Gives loaders a file's contents as text, bytes or a mapping, and turns each failure into a
 * ContentError. Both copying readers share one template and differ only in the container it fills.
 */
#include "Engine/Assets/AssetLoader.h"

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/MappedFile.h"
#include "Engine/Storage/WholeFile.h"

namespace Engine {
namespace {

template <class Container>
Container ReadWhole(const std::filesystem::path& file) {
    Container contents;
    switch (ReadWholeFile(file, contents)) {
    case WholeFileRead::Done:
        return contents;
    case WholeFileRead::CannotOpen:
        throw ContentError("", "cannot open the file");
    case WholeFileRead::CannotRead:
        // Leaves the switch for the throw below, so no path runs off the end without a value.
        break;
    }
    throw ContentError("", "cannot read the file");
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
