#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

// The engine's log: plain text lines at four levels, written to a spdlog logger and handed to
// listeners (the casual-game layer hooks error and exception reporting in here).
class Log {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType)>;
    using ListenerId = std::uint64_t;

    explicit Log(std::shared_ptr<spdlog::logger> logger = nullptr);
    ~Log();

    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Error(std::string_view message);
    // An exception: the message is the exception's text; the trace lines say where it surfaced.
    void Exception(std::string_view message, std::string_view stackTrace = {});
    void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);

    spdlog::logger& logger() const { return *logger_; }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextId_ = 1;
    bool dispatching_ = false; // a listener that logs must not recurse into itself
};

} // namespace Engine
