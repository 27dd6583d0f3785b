#pragma once

#include "Sdk/Analytics/AppAnalytics.h"

#include <filesystem>
#include <optional>

namespace Engine {
class Scene;
}

namespace Sdk {

// How the desktop's local SDKs behave; the command line fills it in.
struct LocalSdkOptions {
    std::filesystem::path dataDirectory; // where events.db goes
    DependencyStatus analyticsStatus =
        DependencyStatus::Available;                      // a failure simulates a device without analytics
    std::optional<std::filesystem::path> attributionFile; // the install's attribution; organic without one
    bool headless = false;                                // no haptics device is opened
};

// The one place where the local SDKs are chosen: registers the main-thread queue, the event store and
// the app-analytics (IAppAnalytics), attribution (IAttribution) and haptics (IHaptics) services in
// `scene`, in an order that lets the scene tear them down safely. Call once, before any wrapper
// starts.
void InstallLocalSdks(Engine::Scene& scene, const LocalSdkOptions& options);

} // namespace Sdk
