#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace Engine {

// Lines kept in memory when the log file cannot be opened, for a debug view to show.
inline constexpr std::size_t kMemoryLogLines = 1000;

// The log file rotates so it cannot fill the device: the current file keeps its name, the older ones
// are "<name>.1.log", "<name>.2.log", ..., the oldest dropped.
struct LogFileLimits {
    std::size_t maxBytes = 1024 * 1024; // per file
    std::size_t files = 3;              // the current one included
};

struct LogSinks {
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;
    // Set when the file could not be opened: the line to log once the log exists.
    std::optional<std::string> warning;
};

// The engine log's sinks: the rotating log file (and standard error when `toConsole`). A file that cannot be
// opened (a read-only data folder, a full disk) must not stop the game from starting, so then the
// lines go to standard error and a ring of the latest lines in memory instead.
LogSinks MakeLogSinks(const std::filesystem::path& file, bool toConsole, LogFileLimits limits = {});

} // namespace Engine
