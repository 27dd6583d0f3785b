/*
 * Writes lines to a spdlog logger and then hands them to listeners. The level methods all funnel
 * into Log::Write, which picks the spdlog level through LevelOf. AddListener and RemoveListener
 * swap in an edited copy of the list rather than changing it. A LogSink made by Sink leads back to
 * Write, while an empty one goes to spdlog's default logger.
 */
#include "Engine/Core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {
std::shared_ptr<spdlog::logger> DefaultLogger() {
    // spdlog throws when a name is registered twice, so later logs share the logger found here.
    auto logger = spdlog::get("engine");
    if (!logger) {
        logger = spdlog::stderr_color_mt("engine");
    }
    return logger;
}

spdlog::level::level_enum LevelOf(LogType type) {
    switch (type) {
    case LogType::Log:
        return spdlog::level::info;
    case LogType::Warning:
        return spdlog::level::warn;
    case LogType::Error:
        return spdlog::level::err;
    case LogType::Exception:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}
} // namespace

void LogSink::Write(LogType type, std::string_view message) const {
    if (write_) {
        write_(type, std::string(message));
    } else {
        // Passed as an argument, so braces in the message are not read as a format.
        spdlog::default_logger_raw()->log(LevelOf(type), "{}", message);
    }
}

Log::Log(std::shared_ptr<spdlog::logger> logger) : logger_(logger ? std::move(logger) : DefaultLogger()) {}

Log::~Log() = default;

void Log::Info(std::string_view message) {
    Write(LogType::Log, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (stackTrace.empty()) {
        logger_->log(LevelOf(type), "{}", message);
    } else {
        logger_->log(LevelOf(type), "{}\n{}", message, stackTrace);
    }
    // A line logged by a listener stops here, after reaching the logger, so text_ and trace_ keep
    // their contents for the listeners still to run.
    if (dispatching_) {
        return;
    }
    if (listeners_->empty()) {
        return;
    }
    dispatching_ = true;
    text_.assign(message);
    trace_.assign(stackTrace);
    const std::shared_ptr<const Listeners> listeners = listeners_;
    for (const auto& [id, listener] : *listeners) {
        listener(text_, trace_, type);
    }
    dispatching_ = false;
}

Log::ListenerId Log::AddListener(Listener listener) {
    const ListenerId id = nextId_++;
    auto listeners = std::make_shared<Listeners>(*listeners_);
    listeners->emplace_back(id, std::move(listener));
    listeners_ = std::move(listeners);
    return id;
}

// A listener removed during a dispatch can still be called for the line in progress.
void Log::RemoveListener(ListenerId id) {
    auto listeners = std::make_shared<Listeners>(*listeners_);
    std::erase_if(*listeners, [id](const auto& entry) { return entry.first == id; });
    listeners_ = std::move(listeners);
}

LogSink Log::Sink() {
    return [this](LogType type, const std::string& message) { Write(type, message); };
}

} // namespace Engine
