#pragma once

#include <functional>
#include <string>

namespace Engine {

// Severity of a message from the storage layer. Kept local to Storage so the store can be used (and
// tested) without the engine core; the core's log adapts these when it installs itself.
enum class StorageLogLevel { Info, Warning, Error };

// Receives the store's messages. An empty function sends them to spdlog's default logger.
using StorageLog = std::function<void(StorageLogLevel, const std::string&)>;

// Sends one message to `log`, or to spdlog's default logger when `log` is empty.
void WriteStorageLog(const StorageLog& log, StorageLogLevel level, const std::string& message);

} // namespace Engine
