/*
 * Listens to the engine log, remembers the latest error text and reports exceptions as analytics
 * events. An exception's stack trace is cut into a bounded number of pieces, which go both into a
 * readable log entry and into the event's parameters. The destructor removes the log listener,
 * while the low-memory listener is disarmed by a liveness flag.
 */
#include "HyperCasual/Analytics/LogReporter.h"

#include "Engine/Core/Application.h"
#include "HyperCasual/Analytics/Analytics.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace Velkor::HyperCasual {

namespace {

// Non-empty lines of `text`, at most `maxPieces`; the last piece keeps the rest of the text whole.
std::vector<std::string_view> SplitTrace(std::string_view text, std::size_t maxPieces) {
    // The pieces are views into `text`, which must outlive them. With maxPieces 2, "a\n\nb\nc"
    // gives "a" and "b\nc": blank lines are skipped until the last piece takes the remainder,
    // newlines included.
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size() && pieces.size() < maxPieces) {
        if (text[at] == '\n') {
            ++at;
            continue;
        }
        if (pieces.size() + 1 == maxPieces) {
            pieces.emplace_back(text.substr(at));
            break;
        }
        // Without a further newline find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        pieces.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return pieces;
}

} // namespace

LogReporter::LogReporter(Analytics& analytics, Engine::Log& log, std::function<void()> unloadUnusedAssets)
    : analytics_(analytics), log_(log), unloadUnusedAssets_(std::move(unloadUnusedAssets)) {}

LogReporter::~LogReporter() {
    if (listener_) {
        log_.RemoveListener(*listener_);
    }
}

void LogReporter::Register(Engine::Application& application) {
    // A repeated call keeps the existing listener; a second one would report each exception twice.
    if (!listener_) {
        listener_ = log_.AddListener([this](const std::string& message, const std::string& trace,
                                            Engine::LogType type) { OnLogReceived(message, trace, type); });
    }
    application.AddLowMemoryListener([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) {
            OnLowMemory();
        }
    });
}

void LogReporter::OnLogReceived(const std::string& logString, const std::string& stackTrace,
                                Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
        lastError_ = logString;
        break;
    case Engine::LogType::Exception:
        // OnException replaces this with its longer text, so after an exception LastError holds
        // the message together with its trace pieces.
        lastError_ = logString;
        OnException(logString, stackTrace);
        break;
    default:
        break;
    }
}

void LogReporter::OnException(const std::string& logString, const std::string& stackTrace) {
    const std::vector<std::string_view> pieces = SplitTrace(stackTrace, maxTracePieces);
    std::vector<Analytics::Param> parameters;
    parameters.reserve(pieces.size() + 1);
    parameters.emplace_back("message", logString);
    std::string text = fmt::format("Send Error to Firebase: {}\n", logString);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string name = fmt::format("trace{}", i + 1);
        // The name must be written to the text before the next line moves it away.
        text += fmt::format("\t{}: {}\n", name, pieces[i]);
        parameters.emplace_back(std::move(name), std::optional<std::string>(pieces[i]));
    }
    log_.Error(text);
    // The log does not hand a message logged from inside a listener back to listeners, so the error
    // just logged is recorded here as the last one.
    lastError_ = text;
    analytics_.AddEvent(std::string("qv_exception"), std::move(parameters));
}

void LogReporter::OnLowMemory() {
    if (unloadUnusedAssets_) {
        unloadUnusedAssets_();
    }
}

} // namespace Velkor::HyperCasual
