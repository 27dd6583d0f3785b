#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class MappedFile;

class Resources;

// The file behind one resource, as a loader sees it.
struct AssetSource {
    std::filesystem::path file;
    std::string resourcePath; // without extension, relative to the content root ("LevelTables/LevelTable_2")

    // Throw ContentError (path "") when the file cannot be read.
    std::string ReadText() const;
    std::vector<std::uint8_t> ReadBytes() const;
    // The file's bytes without copying them into memory (see MappedFile), for a decoder that reads
    // them once.
    std::unique_ptr<MappedFile> MapBytes() const;
};

// The main-thread half of a load: turns what the worker prepared into the asset. It may use the
// scene's services, the GL context and other resources. Throw ContentError for bad content.
using AssetFinish = std::function<std::shared_ptr<const void>(Resources& resources)>;

// The half of a load that may run on a worker thread: reads and parses the file, touching nothing
// but the file and its own data, and hands back the main-thread half. A synchronous load runs both
// halves at once on the calling thread.
using AssetPrepare = std::function<AssetFinish(const AssetSource& source)>;

} // namespace Engine
