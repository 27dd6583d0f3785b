/*
 * Stands in for the log, the app analytics, the attribution SDK and the game's keys, so tests can
 * run without real services. The fakes append what they receive to public vectors in call order,
 * and tests read those directly. Answers come from public fields that a test sets before the code
 * under test asks.
 */
#pragma once

#include "Engine/Core/Log.h"
#include "HyperCasual/AdKeys/AdKeys.h"
#include "HyperCasual/Analytics/IFirebaseWrapper.h"
#include "Sdk/Attribution/Attribution.h"

#include <algorithm>
#include <memory>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace HyperCasualTest {

// A log that prints nothing and remembers every message: as its listeners see them, and as written.
class QuietLog {
public:
    struct Line {
        Engine::LogType type;
        std::string message;
        std::string trace;
    };

    // The logger keeps a reference to `written` and the listener captures `this`, so a QuietLog
    // must stay where it was built. `written` has to be declared before `log`, whose initialiser
    // already uses it.
    QuietLog()
        : log(std::make_shared<spdlog::logger>("quiet",
                                               std::make_shared<spdlog::sinks::ostream_sink_mt>(written))) {
        log.AddListener([this](const std::string& message, const std::string& trace, Engine::LogType type) {
            lines.push_back({type, message, trace});
        });
    }

    // Builds a new list on each call, in logging order and with repeats kept, so a test can
    // compare whole sequences.
    std::vector<std::string> Messages(Engine::LogType type) const {
        std::vector<std::string> found;
        for (const Line& line : lines) {
            if (line.type == type) {
                found.push_back(line.message);
            }
        }
        return found;
    }
    std::size_t Count(Engine::LogType type) const { return Messages(type).size(); }

    std::ostringstream written; // every line, including those logged from inside a listener
    Engine::Log log;
    std::vector<Line> lines;
};

// An app-analytics wrapper whose state the test sets, recording what reaches it.
class FakeFirebase final : public Velkor::HyperCasual::IFirebaseWrapper {
public:
    bool Initializing() const override { return initializing; }
    bool Ready() const override { return ready; }
    // Records whatever the state flags say, so an event sent before `ready` is set shows up here
    // too.
    void SendEvent(const Velkor::HyperCasual::Analytics::Event& data) override { events.push_back(data); }
    void SendUserProperty(const Velkor::HyperCasual::Analytics::UserProperty& data) override {
        userProperties.push_back(data);
    }

    // Starts as a wrapper still initialising. The two flags are independent: a test that finishes
    // the start-up must change both.
    bool initializing = true;
    bool ready = false;
    std::vector<Velkor::HyperCasual::Analytics::Event> events;
    std::vector<Velkor::HyperCasual::Analytics::UserProperty> userProperties;
};

// An attribution SDK that records calls and answers GetAttribution with `attribution`.
class FakeAttribution final : public Sdk::IAttribution {
public:
    // Each call adds an entry, so a second start is visible as a second config.
    void Start(Sdk::AttributionConfig config) override { started.push_back(std::move(config)); }
    void TrackEvent(const Sdk::AttributionEvent& event) override { events.push_back(event); }
    void TrackAdRevenue(const Sdk::AdRevenue& revenue) override { revenues.push_back(revenue); }
    // Calls back before returning, so `attribution` must be set beforehand, and callers see the
    // callback run inside their own call.
    void GetAttribution(Sdk::AttributionCallback callback) override { callback(attribution); }

    // Reduces the events to their tokens, in call order and with repeats, for comparison with an
    // expected list.
    std::vector<std::string> EventTokens() const {
        std::vector<std::string> tokens;
        for (const auto& event : events) {
            tokens.push_back(event.token);
        }
        return tokens;
    }

    std::vector<Sdk::AttributionConfig> started;
    std::vector<Sdk::AttributionEvent> events;
    std::vector<Sdk::AdRevenue> revenues;
    Sdk::AttributionData attribution = Sdk::AttributionData::Organic();
};

// Keys of the shapes a game has: level and engagement tokens, no purchase or session-start token.
class TestKeys final : public Velkor::HyperCasual::AdKeys {
public:
    // The tokens all differ, so a recorded event can be traced to the key it came from.
    std::optional<std::string> AdjustAppToken() const override { return "apptoken0001"; }
    std::optional<std::string> AdjustEngagementEventToken() const override { return "engage"; }
    std::optional<std::string> AdjustLevelEndEventToken() const override { return "lvlend"; }
    std::optional<std::string> AdjustLevelLoopEventToken() const override { return "lvloop"; }
    std::optional<std::string> AdjustLevelStartEventToken() const override { return "lvlbeg"; }
};

} // namespace HyperCasualTest
