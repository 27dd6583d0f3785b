#pragma once

#include "Engine/Core/Log.h"
#include "Sdk/Attribution/Attribution.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace Sdk {

class EventStore;
class MainThreadQueue;

struct LocalAttributionOptions {
    // A JSON object with AttributionData's keys; none (or a file that cannot be read, which is logged)
    // gives an organic install.
    std::optional<std::filesystem::path> attributionFile;
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };
};

// Attribution on the desktop: the start, events and ad revenue go into the local event store (sdk
// "attribution"); the install's attribution is organic or read from a file, and is delivered to the
// changed-callback at the first pump after the start. Before the start, nothing is tracked (a warning
// says so) and GetAttribution answers nothing.
class LocalAttribution final : public IAttribution {
public:
    // `store` and `queue` must outlive this object.
    LocalAttribution(EventStore& store, MainThreadQueue& queue, Engine::LogSink log = {},
                     LocalAttributionOptions options = {});
    ~LocalAttribution() override;

    void Start(AttributionConfig config) override;
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;
    void GetAttribution(AttributionCallback callback) override;

    bool started() const { return started_; }

private:
    void Deliver(AttributionCallback callback);
    bool RequireStarted(std::string_view what);
    AttributionData LoadAttribution() const;

    EventStore& store_;
    MainThreadQueue& queue_;
    Engine::LogSink log_;
    LocalAttributionOptions options_;
    bool started_ = false;
    AttributionConfig config_;
    AttributionData attribution_;
};

} // namespace Sdk
