#pragma once

#include "Engine/Core/Log.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Collects what a log is handed, line by line with its level: through a sink handed to the storage
// layer or an SDK (Sink()), or by listening to the engine's log from construction. The lines are
// shared with the sinks and listeners handed out, so a store or a log may outlive the capture.
class LogCapture {
public:
    using Level = Engine::LogType;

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

    Engine::LogSink Sink() {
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
