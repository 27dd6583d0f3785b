/*
 * Turns analytics calls into records of the local event store, each stamped by the configured
 * clock. Events and user properties have their names checked first and then meet in Record, which
 * drops them once unusable_ is set. The dependency check sets that flag: a background job waits
 * for the store to open, and the function it returns runs on the main thread, so unusable_ needs
 * no lock. Until a check has ended with a bad status, calls are recorded as normal.
 */
#include "Sdk/Analytics/LocalAppAnalytics.h"

#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/MainThreadQueue.h"

#include <stdexcept>
#include <string>

namespace Sdk {

namespace {
void RequireName(std::string_view name, const char* what) {
    if (name.empty()) {
        throw std::invalid_argument(std::string(what) + " name is empty");
    }
}
} // namespace

LocalAppAnalytics::LocalAppAnalytics(EventStore& store, MainThreadQueue& queue,
                                     LocalAppAnalyticsOptions options)
    : store_(store), queue_(queue), options_(std::move(options)) {}

LocalAppAnalytics::~LocalAppAnalytics() = default;

void LocalAppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    std::weak_ptr<bool> alive = alive_;
    queue_.RunInBackground([this, alive, opened = store_.opened(), configured = options_.status,
                            onComplete = std::move(onComplete)] {
        // In the background: touches nothing but the store's open signal. `this` is used only by the
        // main-thread part, and only while alive.
        const DependencyStatus status = opened.get() ? configured : DependencyStatus::Failed;
        // The weak pointer expires with the object, so a result that arrives after destruction
        // leaves unusable_ alone; onComplete gets the status in either case.
        return std::function<void()>([this, alive, status, onComplete] {
            if (alive.lock() && status != DependencyStatus::Available) {
                unusable_ = true;
            }
            if (onComplete) {
                onComplete(status);
            }
        });
    });
}

void LocalAppAnalytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void LocalAppAnalytics::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    RequireName(name, "event");
    // Every name is checked before anything is stored, so a call that throws leaves no partial
    // event behind.
    for (const Parameter& parameter : parameters) {
        RequireName(parameter.name, "parameter");
    }
    Record("event", name, std::move(parameters));
}

void LocalAppAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    RequireName(name, "user property");
    Record("user_property", name, {Parameter{"value", std::string(value)}});
}

void LocalAppAnalytics::Record(std::string_view kind, std::string_view name,
                               std::vector<Parameter> parameters) {
    if (unusable_) {
        return;
    }
    store_.Append(
        {options_.clock(), "analytics", std::string(kind), std::string(name), std::move(parameters)});
}

} // namespace Sdk
