#pragma once

#include <functional>
#include <string>

namespace Engine {
class Log;
}

namespace Sdk {

enum class SdkLogLevel { Info, Warning, Error };

// Where the local SDKs report what went wrong. Always called on the main thread (messages from
// background work arrive through the main-thread queue). An empty function sends them to spdlog.
using SdkLog = std::function<void(SdkLogLevel, const std::string&)>;

void WriteSdkLog(const SdkLog& log, SdkLogLevel level, const std::string& message);

// The engine's log as an SDK log sink; `log` must outlive every SDK that writes to it.
SdkLog LogTo(Engine::Log& log);

} // namespace Sdk
