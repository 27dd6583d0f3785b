#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Collects what a log is handed, line by line with its level. `Level` is the log's level type:
// Engine::StorageLogLevel or Sdk::SdkLogLevel for the sink functions of the storage layer and the
// SDKs (Sink()), Engine::LogType for the engine's log (listened to from construction). The lines are
// shared with the sinks and listeners handed out, so a store or a log may outlive the capture.
template <typename Level>
class LogCapture {
public:
    struct Line {
        Level level;
        std::string message;
    };

    LogCapture() = default;
    // Listens to `log` from now on: anything with the engine log's AddListener(message, trace, level).
    template <typename Log>
    requires requires(Log& log, typename Log::Listener listener) { log.AddListener(listener); }
    explicit LogCapture(Log& log) {
        log.AddListener([lines = lines_](const std::string& message, const std::string&, Level level) {
            lines->push_back({level, message});
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A sink for a log that is a function of level and text (Engine::StorageLog, Sdk::SdkLog).
    std::function<void(Level, const std::string&)> Sink() {
        return [lines = lines_](Level level, const std::string& message) {
            lines->push_back({level, message});
        };
    }

    const std::vector<Line>& lines() const { return *lines_; }

    // The messages of one level, in order.
    std::vector<std::string> Messages(Level level) const {
        std::vector<std::string> found;
        for (const Line& line : *lines_) {
            if (line.level == level) {
                found.push_back(line.message);
            }
        }
        return found;
    }
    std::size_t Count(Level level) const { return Messages(level).size(); }
    bool Has(Level level) const { return Count(level) > 0; }

private:
    std::shared_ptr<std::vector<Line>> lines_ = std::make_shared<std::vector<Line>>();
};

} // namespace TestSupport
