#include "Sdk/Local/LocalSdks.h"

#include "Engine/Core/Scene.h"
#include "Sdk/Analytics/LocalAppAnalytics.h"
#include "Sdk/Attribution/LocalAttribution.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/SceneQueue.h"
#if defined(__EMSCRIPTEN__)
#include "Sdk/Haptics/BrowserHaptics.h"
#else
#include "Sdk/Haptics/DesktopHaptics.h"
#endif

namespace Sdk {

void InstallLocalSdks(Engine::Scene& scene, const LocalSdkOptions& options) {
    // Services are destroyed in the order they were added: the queue first (it waits for background
    // work), then the store (it writes what is pending), then the SDKs that refer to both.
    MainThreadQueue& queue = SceneQueue(scene);
    const Engine::LogSink log = scene.log().Sink();
    EventStore& store = scene.AddService(std::make_unique<EventStore>(options.dataDirectory, log));
    // What the layer hands on as the run ends reaches the file before the process goes.
    scene.application().AddQuitListener([&store] { store.Flush(); });
    LocalAppAnalyticsOptions analytics;
    analytics.status = options.analyticsStatus;
    scene.AddService<IAppAnalytics>(std::make_unique<LocalAppAnalytics>(store, queue, std::move(analytics)));
    LocalAttributionOptions attribution;
    attribution.attributionFile = options.attributionFile;
    scene.AddService<IAttribution>(
        std::make_unique<LocalAttribution>(store, queue, log, std::move(attribution)));
#if defined(__EMSCRIPTEN__)
    scene.AddService<IHaptics>(CreateBrowserHaptics());
#else
    scene.AddService<IHaptics>(CreateDesktopHaptics(options.headless));
#endif
}

} // namespace Sdk
