/*
 * Hands a storage message to the caller's function, or to spdlog at the matching level when that
 * function is empty.
 */
#include "Engine/Storage/StorageLog.h"

#include <spdlog/spdlog.h>

namespace Engine {

void WriteStorageLog(const StorageLog& log, StorageLogLevel level, const std::string& message) {
    if (log) {
        log(level, message);
        return;
    }
    switch (level) {
    case StorageLogLevel::Info:
        // Passed as an argument, the message may contain braces without being parsed as a format.
        spdlog::info("{}", message);
        break;
    case StorageLogLevel::Warning:
        spdlog::warn("{}", message);
        break;
    case StorageLogLevel::Error:
        spdlog::error("{}", message);
        break;
    }
}

} // namespace Engine
