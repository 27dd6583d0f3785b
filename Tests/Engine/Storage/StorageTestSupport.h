#pragma once

#include "Engine/Core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace StorageTest {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-storage-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects what a store logs.
struct LogCapture {
    std::vector<std::pair<Engine::LogType, std::string>> lines;

    Engine::LogSink Sink() {
        return [this](Engine::LogType level, const std::string& text) { lines.emplace_back(level, text); };
    }
    bool Has(Engine::LogType level) const {
        for (const auto& line : lines) {
            if (line.first == level) {
                return true;
            }
        }
        return false;
    }
};

// Runs `body` in a forked child and returns its exit code (-1 when it did not exit normally). For work
// that changes process-wide state, such as resource limits, and for processes that must die abruptly.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace StorageTest
