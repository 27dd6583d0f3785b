/*
 * Installs the local services into a scene, uses them through their interfaces, and checks that
 * each follows the options it was given. One frame delivers both the dependency status and the
 * attribution, since the scene pumps the shared queue. After the scene is gone, the event file is
 * dumped from the data directory to show that the start was saved.
 */
#include "Engine/Core/Scene.h"
#include "Sdk/Attribution/Attribution.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Sdk/Haptics/Haptics.h"
#include "Sdk/Local/LocalSdks.h"
#include "Tests/Sdk/SdkTestSupport.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

using namespace Sdk;
using namespace SdkTest;
using TestSupport::TempDirectory;

TEST(LocalSdks, InstalledServicesFollowTheOptionsAndTheStoreOutlivesTheScene) {
    TempDirectory data;
    const auto file = data.path() / "attribution.json";
    std::ofstream(file) << R"({"network":"Social","campaign":"spring"})";
    // Both results are declared outside the scene's scope because the callbacks hold references to
    // them and must not outlive them.
    std::optional<DependencyStatus> status;
    std::optional<AttributionData> attribution;
    {
        Engine::Scene scene(
            std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
        InstallLocalSdks(scene, {data.path(), DependencyStatus::Disabled, file, true});
        scene.FindService<IAppAnalytics>()->CheckAndFixDependenciesAsync(
            [&](DependencyStatus s) { status = s; });
        AttributionConfig config;
        config.appToken = "apptoken0001";
        config.onAttributionChanged = [&](const AttributionData& d) { attribution = d; };
        scene.FindService<IAttribution>()->Start(std::move(config));
        EXPECT_FALSE(scene.FindService<IHaptics>()->HasVibrator()) << "headless";

        // Finishes the background work first, so the single frame below has both answers ready to
        // deliver.
        scene.FindService<MainThreadQueue>()->WaitForBackgroundWork();
        scene.Frame(0.02);
        EXPECT_EQ(status, DependencyStatus::Disabled);
        ASSERT_TRUE(attribution);
        EXPECT_EQ(attribution->campaign, "spring");
    }
    std::ostringstream dump;
    // Nothing here flushes the store, so the record gets to disk only because closing the scene
    // writes what is pending. The count of 1 also shows that the dependency check records nothing.
    EXPECT_EQ(DumpEvents(data.path(), dump), 1u) << "the start, written when the scene closed";
    EXPECT_NE(dump.str().find(R"("kind":"start")"), std::string::npos);
}
