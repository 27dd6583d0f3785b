/*
 * Plays the attribution service locally: the start, events and ad revenue are written to the event
 * store, and queries are answered from a value loaded once. Start has to succeed first; it keeps
 * the config, fills attribution_ and sets started_, which the tracking methods and GetAttribution
 * test. Answers go through Deliver, which queues the callback instead of calling it, so the app's
 * code does not run inside its own call to Start or GetAttribution.
 */
#include "Sdk/Attribution/LocalAttribution.h"

#include "Engine/Storage/BoundedFile.h"
#include "Engine/Storage/Json.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/MainThreadQueue.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Sdk {

AttributionData AttributionData::Organic() {
    AttributionData data;
    data.network = "Organic";
    data.trackerName = "Organic";
    data.trackerToken = "organic";
    return data;
}

LocalAttribution::LocalAttribution(EventStore& store, MainThreadQueue& queue, Engine::LogSink log,
                                   LocalAttributionOptions options)
    : store_(store), queue_(queue), log_(std::move(log)), options_(std::move(options)) {}

LocalAttribution::~LocalAttribution() = default;

void LocalAttribution::Start(AttributionConfig config) {
    if (started_) {
        log_.Warning("Attribution is already started; the second start is ignored");
        return;
    }
    // This return comes before started_ is set, so a later Start with a token can still succeed.
    if (config.appToken.empty()) {
        log_.Error("Attribution cannot start without an app token");
        return;
    }
    started_ = true;
    config_ = std::move(config);
    // Loaded before Deliver below, which copies attribution_ at the moment it is called.
    attribution_ = LoadAttribution();
    const char* environment =
        config_.environment == AttributionEnvironment::Production ? "production" : "sandbox";
    store_.Append({options_.clock(),
                   "attribution",
                   "start",
                   "session",
                   {{"app_token", config_.appToken}, {"environment", std::string(environment)}}});
    Deliver(config_.onAttributionChanged);
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    if (!RequireStarted("event")) {
        return;
    }
    if (event.token.empty()) {
        log_.Warning("Attribution event without a token is not tracked");
        return;
    }
    std::vector<Parameter> parameters;
    if (event.revenue) {
        parameters.push_back({"revenue", *event.revenue});
    }
    if (event.currency) {
        parameters.push_back({"currency", *event.currency});
    }
    store_.Append({options_.clock(), "attribution", "event", event.token, std::move(parameters)});
}

void LocalAttribution::TrackAdRevenue(const AdRevenue& revenue) {
    if (!RequireStarted("ad revenue")) {
        return;
    }
    std::vector<Parameter> parameters;
    if (revenue.revenue) {
        parameters.push_back({"revenue", *revenue.revenue});
    }
    // Pointers to the optional texts let one loop handle them all. With revenue 0.02, currency
    // "USD" and nothing else set, the record gets two parameters, revenue then currency; a text
    // that is present but empty is still written.
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {"currency", &revenue.currency},
        {"network", &revenue.network},
        {"ad_unit", &revenue.adUnit},
        {"placement", &revenue.placement},
    };
    for (const auto& [name, value] : texts) {
        if (*value) {
            parameters.push_back({name, **value});
        }
    }
    store_.Append({options_.clock(), "attribution", "ad_revenue", revenue.source, std::move(parameters)});
}

// Before the start the callback is dropped, not kept for later, so the caller has to ask again.
void LocalAttribution::GetAttribution(AttributionCallback callback) {
    if (started_) {
        Deliver(std::move(callback));
    }
}

// The data is copied into the queued function, which therefore needs nothing from this object when
// it runs. An empty callback posts nothing.
void LocalAttribution::Deliver(AttributionCallback callback) {
    if (callback) {
        queue_.Post([callback = std::move(callback), data = attribution_] { callback(data); });
    }
}

bool LocalAttribution::RequireStarted(std::string_view what) {
    if (!started_) {
        log_.Warning(fmt::format("Attribution {} before the start is not tracked", what));
    }
    return started_;
}

AttributionData LocalAttribution::LoadAttribution() const {
    if (!options_.attributionFile) {
        return AttributionData::Organic();
    }
    const std::filesystem::path& path = *options_.attributionFile;
    std::string text;
    try {
        text = Engine::ReadBoundedFile(path);
    } catch (const std::runtime_error& error) {
        log_.Error(fmt::format("Attribution file: {}; the install is organic", error.what()));
        return AttributionData::Organic();
    }
    // Whatever a failed parse has put into `data` is discarded, so the result is either the file's
    // attribution or the organic one, not a mixture.
    AttributionData data;
    if (const Engine::ReadResult result = Engine::FromJson(text, data); !result) {
        log_.Error(
            fmt::format("Attribution file {}: {}; the install is organic", path.string(), result.error));
        return AttributionData::Organic();
    }
    return data;
}

} // namespace Sdk
