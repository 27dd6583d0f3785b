#pragma once

#include <concepts>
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

// Where code that holds no scene writes its lines (the preference store, the local SDKs): a scene's
// log through Log::Sink(), or any function of a level and a line (tests capture lines so). An empty
// sink writes to spdlog's default logger.
class LogSink {
public:
    LogSink() = default;
    // Implicit, so that a lambda can be passed where a sink is expected.
    template <std::invocable<LogType, const std::string&> F>
    LogSink(F write) : write_(std::move(write)) {}

    void Info(std::string_view message) const { Write(LogType::Log, message); }
    void Warning(std::string_view message) const { Write(LogType::Warning, message); }
    void Error(std::string_view message) const { Write(LogType::Error, message); }
    void Write(LogType type, std::string_view message) const;

private:
    std::function<void(LogType, const std::string& message)> write_;
};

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

    // This log as a sink for code that holds no scene; the log must outlive every holder of it.
    LogSink Sink();

    spdlog::logger& logger() const { return *logger_; }

private:
    using Listeners = std::vector<std::pair<ListenerId, Listener>>;

    std::shared_ptr<spdlog::logger> logger_;
    // Replaced, never changed in place, by adding and removing: a line in dispatch holds the list it
    // started with, so listeners may add or remove listeners and a line costs no copy of the list.
    std::shared_ptr<const Listeners> listeners_ = std::make_shared<const Listeners>();
    // The line and trace as the listeners get them, their capacity kept from line to line.
    std::string text_;
    std::string trace_;
    ListenerId nextId_ = 1;
    bool dispatching_ = false; // a listener that logs must not recurse into itself
};

} // namespace Engine
