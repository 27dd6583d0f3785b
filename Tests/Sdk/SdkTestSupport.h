#pragma once

#include "Engine/Core/Log.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace SdkTest {

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sdk-test-XXXXXX").string();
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

struct LogCapture {
    std::vector<std::pair<Engine::LogType, std::string>> lines;
    Engine::LogSink Sink() {
        return [this](Engine::LogType level, const std::string& text) { lines.emplace_back(level, text); };
    }
    std::size_t Count(Engine::LogType level) const {
        std::size_t count = 0;
        for (const auto& line : lines) {
            count += line.first == level ? 1 : 0;
        }
        return count;
    }
};

// 2024-02-29T12:34:56.789012Z
inline std::chrono::system_clock::time_point FixedTime() {
    using namespace std::chrono;
    return sys_days{year{2024} / February / 29} + hours{12} + minutes{34} + seconds{56} +
           microseconds{789012};
}

} // namespace SdkTest
