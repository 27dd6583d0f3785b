/*
 * Routes SDK messages to the sink they are given, or to spdlog when that sink is empty, and wraps
 * an engine log as such a sink.
 */
#include "Sdk/Common/SdkLog.h"

#include "Engine/Core/Log.h"

#include <spdlog/spdlog.h>

namespace Sdk {

void WriteSdkLog(const SdkLog& log, SdkLogLevel level, const std::string& message) {
    if (log) {
        log(level, message);
        return;
    }
    switch (level) {
    case SdkLogLevel::Info:
        // The message goes in as an argument, so braces in it are not read as format fields.
        spdlog::info("{}", message);
        break;
    case SdkLogLevel::Warning:
        spdlog::warn("{}", message);
        break;
    case SdkLogLevel::Error:
        spdlog::error("{}", message);
        break;
    }
}

SdkLog LogTo(Engine::Log& log) {
    // The sink keeps a reference, so the log must outlive every copy of it.
    return [&log](SdkLogLevel level, const std::string& message) {
        switch (level) {
        case SdkLogLevel::Info:
            log.Info(message);
            break;
        case SdkLogLevel::Warning:
            log.Warning(message);
            break;
        case SdkLogLevel::Error:
            log.Error(message);
            break;
        }
    };
}

} // namespace Sdk
