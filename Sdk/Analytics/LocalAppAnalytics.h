#pragma once

#include "Sdk/Analytics/AppAnalytics.h"

#include <chrono>
#include <functional>
#include <memory>

namespace Sdk {

class EventStore;
class MainThreadQueue;

struct LocalAppAnalyticsOptions {
    // What the dependency check reports once the event store is usable; anything but Available
    // simulates a device on which the service cannot run.
    DependencyStatus status = DependencyStatus::Available;
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };
};

// App analytics on the desktop: events and user properties go into the local event store (sdk
// "analytics"). The dependency check runs in the background and waits until the store's file is
// open: a store that cannot be opened reports Failed. After a failed check nothing more is recorded.
class LocalAppAnalytics final : public IAppAnalytics {
public:
    // `store` and `queue` must outlive this object.
    LocalAppAnalytics(EventStore& store, MainThreadQueue& queue, LocalAppAnalyticsOptions options = {});
    ~LocalAppAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::vector<Parameter> parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

private:
    void Record(std::string_view kind, std::string_view name, std::vector<Parameter> parameters);

    EventStore& store_;
    MainThreadQueue& queue_;
    LocalAppAnalyticsOptions options_;
    bool unusable_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // guards check callbacks
};

} // namespace Sdk
