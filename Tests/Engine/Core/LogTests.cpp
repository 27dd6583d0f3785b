#include "Engine/Core/Log.h"
#include "Engine/Core/LoggedExceptionListener.h"

#include <gtest/gtest.h>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::LogType;

std::shared_ptr<spdlog::logger> StreamLogger(std::ostringstream& out, const std::string& name) {
    auto logger =
        std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::ostream_sink_st>(out));
    logger->set_pattern("[%l] %v");
    return logger;
}

// The preference store and the SDKs write through the scene's log: each line keeps its text and
// level in the log file, and listeners (the layer's error reporting) hear it.
TEST(LogSink, TheScenesLogWritesEveryLevelAndTellsItsListeners) {
    std::ostringstream out;
    Engine::Log log(StreamLogger(out, "log-sink-test"));
    std::vector<std::pair<LogType, std::string>> heard;
    log.AddListener([&heard](const std::string& message, const std::string&, LogType type) {
        heard.emplace_back(type, message);
    });

    const Engine::LogSink sink = log.Sink();
    sink.Info("opened");
    sink.Warning("kept in memory");
    sink.Error("save failed");

    EXPECT_EQ(out.str(), "[info] opened\n[warning] kept in memory\n[error] save failed\n");
    const std::vector<std::pair<LogType, std::string>> expected{
        {LogType::Log, "opened"}, {LogType::Warning, "kept in memory"}, {LogType::Error, "save failed"}};
    EXPECT_EQ(heard, expected);
}

TEST(LogSink, AnEmptySinkWritesToSpdlogsDefaultLogger) {
    std::ostringstream out;
    const auto previous = spdlog::default_logger();
    spdlog::set_default_logger(StreamLogger(out, "default-sink-test"));
    Engine::LogSink{}.Warning("no log given");
    spdlog::set_default_logger(previous);
    EXPECT_EQ(out.str(), "[warning] no log given\n");
}

} // namespace

// Listeners may change the listener list and log from inside a line: the line still reaches the
// listeners it started with, each once, with its own text and trace, and a logging listener does not
// hear itself.
TEST(Log, ListenersChangingTheListDuringALineHearWhatTheyWereListedFor) {
    std::ostringstream out;
    Engine::Log log(StreamLogger(out, "log-listeners-test"));
    std::vector<std::string> heard;
    Engine::Log::ListenerId second = 0;
    Engine::Log::ListenerId first = 0;
    first = log.AddListener([&](const std::string& message, const std::string& trace, LogType) {
        heard.push_back("first:" + message + "|" + trace);
        log.RemoveListener(first);
        log.AddListener([&heard](const std::string& later, const std::string&, LogType) {
            heard.push_back("late:" + later);
        });
        log.Info("from a listener, a message long enough to need its own storage");
    });
    second = log.AddListener([&heard](const std::string& message, const std::string& trace, LogType) {
        heard.push_back("second:" + message + "|" + trace);
    });

    log.Exception("a failure whose text is longer than any small string", "at Frame");
    log.RemoveListener(second);
    log.Info("next");

    EXPECT_EQ(heard,
              (std::vector<std::string>{
                  "first:a failure whose text is longer than any small string|at Frame",
                  "second:a failure whose text is longer than any small string|at Frame", "late:next"}));
    EXPECT_NE(out.str().find("from a listener"), std::string::npos) << "written, though no listener hears it";
}

namespace {

// Only exceptions reach the handler, and none once the listener is gone; a moved listener hands on the
// subscription, so exactly one removal happens.
TEST(LoggedExceptionListener, HearsExceptionsOnlyWhileItLives) {
    Engine::Log log(std::make_shared<spdlog::logger>("logged-exception-test"));
    std::vector<std::string> heard;
    {
        Engine::LoggedExceptionListener listener(
            log, [&heard](const std::string& message) { heard.push_back(message); });
        log.Info("info");
        log.Warning("warning");
        log.Error("error");
        log.Exception("first");
        Engine::LoggedExceptionListener moved = std::move(listener);
        log.Exception("second");
        listener = Engine::LoggedExceptionListener();
        log.Exception("third");
    }
    log.Exception("after");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
}

} // namespace
