#pragma once

#include "Sdk/Ads/LocalAdSettings.h"
#include "Sdk/Analytics/AppAnalytics.h"
#include "Sdk/Review/LocalReviewService.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace CLI {
class App;
}

namespace Engine {
class Runtime;
}

namespace Velkor::HyperCasual {
class DebugMenuWindow;
}

// How the services outside the game behave in this run (the command line's SDK options).
struct SdkOptions {
    // The app-analytics dependency check's answer; a failure simulates a device without analytics.
    Sdk::DependencyStatus analyticsStatus = Sdk::DependencyStatus::Available;
    // The install's attribution as JSON; organic without one.
    std::optional<std::filesystem::path> attributionFile;
    // How the local ad mediation behaves (--ads FILE); the defaults fill every request.
    Sdk::LocalAdSettings ads;
    // The country the mediation reports, over the one of the settings.
    std::optional<std::string> countryCode;
    // A step of the in-app review flow that fails; none: reviews succeed.
    std::optional<Sdk::LocalReviewFailure> reviewFailure;
};

// Adds --analytics-status, --attribution, --ads, --country and --review-error to `app`, filling
// `options`.
void AddSdkOptions(CLI::App& app, SdkOptions& options);

// The one place where a run's outside services are chosen: the local analytics, attribution,
// haptics, ad-mediation and in-app review SDKs over the event store in the data directory, the game's
// identifiers with them, and on a window the debug menu's drawing. Create it after the runtime and before the
// first frame; it must go before the runtime.
class SdkSet {
public:
    SdkSet(Engine::Runtime& runtime, const SdkOptions& options);
    ~SdkSet();
    SdkSet(const SdkSet&) = delete;
    SdkSet& operator=(const SdkSet&) = delete;

private:
#if !defined(__EMSCRIPTEN__)
    // The browser build has no debug menu window: its ImGui layer is desktop-only.
    std::unique_ptr<Velkor::HyperCasual::DebugMenuWindow> debugMenuWindow_;
#endif
};

// `tarnwick --dump-events`: prints every record of the data directory's event store as one JSON line
// (oldest first) to `out`; returns the exit code (errors go to `err`).
int DumpEventsCommand(const std::optional<std::filesystem::path>& dataDirectory, std::ostream& out,
                      std::ostream& err);
