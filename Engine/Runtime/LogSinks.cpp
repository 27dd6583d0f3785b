/*
 * Opens a rotating log file and, when spdlog throws, puts a memory ring and standard error in its
 * place, with a warning to log later.
 */
#include "Engine/Runtime/LogSinks.h"

#include <fmt/format.h>
#include <spdlog/common.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine {

LogSinks MakeLogSinks(const std::filesystem::path& file, bool toConsole, LogFileLimits limits) {
    LogSinks result;
    try {
        // spdlog's count leaves out the current file, so 3 files become 2 old ones; the test keeps
        // 0 from wrapping in the unsigned subtraction.
        result.sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.string(), limits.maxBytes, limits.files > 1 ? limits.files - 1 : 0));
    } catch (const spdlog::spdlog_ex& error) {
        result.warning = fmt::format("Log: cannot open {} ({}); logging to standard error and memory only",
                                     file.string(), error.what());
        result.sinks.push_back(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kMemoryLogLines));
        toConsole = true;
    }
    if (toConsole) {
        result.sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    }
    return result;
}

} // namespace Engine
