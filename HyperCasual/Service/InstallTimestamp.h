#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

namespace Engine {
class Application;
class Log;
} // namespace Engine

namespace Velkor::HyperCasual {

// When the app was installed, as microseconds since 1970-01-01 UTC with whole-second precision: the
// earliest creation time among the installed application's directories. Reported once, with the
// first-open event.
class InstallTimestamp {
public:
    // What GetInstallTimestamp answers when no directory reports a time.
    static constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();

    // A directory's creation time in microseconds (whole seconds); 0 when it does not exist or the
    // file system cannot tell.
    using DirectoryTimestamp = std::function<std::int64_t(const std::filesystem::path&)>;

    // `log` must outlive this. Without `timestamp`, directories are read from the file system.
    explicit InstallTimestamp(Engine::Log& log, DirectoryTimestamp timestamp = {});

    // The earliest non-zero creation time of: the data directory's parent, the content directory's
    // parent, the data directory and the content directory; `none` when all of them report 0. A failure
    // is logged and the time found so far is returned.
    std::int64_t GetInstallTimestamp(const Engine::Application& application) const;

    // The file system's creation time of `path` (logged with its path); 0 for a directory that does not
    // exist, and 0 with an exception logged when its creation time cannot be read.
    std::int64_t GetDirectoryCreateTimestamp(const std::filesystem::path& path) const;

private:
    std::int64_t Timestamp(const std::filesystem::path& path) const;

    Engine::Log& log_;
    DirectoryTimestamp timestamp_;
};

} // namespace Velkor::HyperCasual
