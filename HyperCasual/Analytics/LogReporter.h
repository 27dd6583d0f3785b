#pragma once

#include "Engine/Core/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Application;
}

namespace Velkor::HyperCasual {

class Analytics;

// The system service's ear on the engine's log: keeps the last error text for the debug menu, turns
// every logged exception into a "qv_exception" analytics event, and answers the low-memory notice by
// unloading unreferenced assets. Main thread only.
class LogReporter {
public:
    // At most this many trace parameters; the last one holds the rest of a longer trace.
    static constexpr std::size_t maxTracePieces = 8;

    // `analytics` and `log` must outlive the reporter. `unloadUnusedAssets` is the engine's request to
    // free assets nothing references.
    LogReporter(Analytics& analytics, Engine::Log& log, std::function<void()> unloadUnusedAssets = {});
    LogReporter(const LogReporter&) = delete;
    LogReporter& operator=(const LogReporter&) = delete;
    ~LogReporter();

    // Starts listening to the log and to `application`'s low-memory notice, for the reporter's life.
    void Register(Engine::Application& application);

    void OnLogReceived(const std::string& logString, const std::string& stackTrace, Engine::LogType type);
    void OnException(const std::string& logString, const std::string& stackTrace);
    void OnLowMemory();

    // The text of the last error or exception message; none before the first.
    const std::optional<std::string>& LastError() const { return lastError_; }

private:
    Analytics& analytics_;
    Engine::Log& log_;
    std::function<void()> unloadUnusedAssets_;
    std::optional<std::string> lastError_;
    std::optional<Engine::Log::ListenerId> listener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // the low-memory listener cannot be removed
};

} // namespace Velkor::HyperCasual
