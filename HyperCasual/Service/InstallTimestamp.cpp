/*
 * Finds the earliest creation time among four application directories. GetInstallTimestamp asks
 * Timestamp for each, which uses the injected function if there is one and the file system
 * otherwise. Zero means a directory has no usable time, while none, the largest value, means no
 * time has been found yet.
 */
#include "HyperCasual/Service/InstallTimestamp.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace Velkor::HyperCasual {

InstallTimestamp::InstallTimestamp(Engine::Log& log, DirectoryTimestamp timestamp)
    : log_(log), timestamp_(std::move(timestamp)) {}

std::int64_t InstallTimestamp::Timestamp(const std::filesystem::path& path) const {
    return timestamp_ ? timestamp_(path) : GetDirectoryCreateTimestamp(path);
}

std::int64_t InstallTimestamp::GetInstallTimestamp(const Engine::Application& application) const {
    std::int64_t result = none;
    try {
        const std::filesystem::path& data = application.persistentDataPath();
        const std::filesystem::path& content = application.streamingAssetsPath();
        const std::int64_t first = Timestamp(data.parent_path());
        // Zero becomes none so that a later real time compares as smaller. Readings of 0, 5000000,
        // 3000000 and 0 take the result from none to 5000000 to 3000000, where it stays.
        result = first == 0 ? none : first;
        for (const std::filesystem::path& path : std::array{content.parent_path(), data, content}) {
            const std::int64_t timestamp = Timestamp(path);
            if (timestamp != 0 && timestamp < result) {
                result = timestamp;
            }
        }
    } catch (const std::exception& error) {
        log_.Exception(error.what());
    }
    return result;
}

std::int64_t InstallTimestamp::GetDirectoryCreateTimestamp(const std::filesystem::path& path) const {
    log_.Info("GetDirectoryCreateTimestamp : " + path.string());
    std::error_code missing;
    // The error_code overload reports failure without throwing, so a path that cannot be examined
    // counts as absent too.
    if (!std::filesystem::is_directory(path, missing)) {
        return 0;
    }
    try {
#if defined(STATX_BTIME)
        struct statx info {};
        if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) != 0) {
            throw std::system_error(errno, std::generic_category(), "statx " + path.string());
        }
        // statx can succeed without supplying a creation time; the returned mask tells. Unchecked,
        // the zeroed struct would pass for 1970.
        if ((info.stx_mask & STATX_BTIME) == 0) {
            throw std::runtime_error("the file system keeps no creation time for " + path.string());
        }
        const std::int64_t seconds = info.stx_btime.tv_sec;
#else
        // A file system without creation times (the browser's): the time the directory last
        // changed, which for a directory made once at install and never renamed into is that time.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            throw std::system_error(errno, std::generic_category(), "stat " + path.string());
        }
        const std::int64_t seconds = info.st_mtime;
#endif
        const auto created = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
        // Seconds to microseconds: 1700000000 becomes 1700000000000000. The fraction of a second
        // is dropped.
        const std::int64_t result = seconds * 1000000;
        log_.Info(fmt::format("\t{:%Y-%m-%d %H:%M:%S} -> {}", created, result));
        return result;
    } catch (const std::exception& error) {
        log_.Exception(error.what());
        // Zero instead of an exception lets GetInstallTimestamp go on to the remaining
        // directories.
        return 0;
    }
}

} // namespace Velkor::HyperCasual
