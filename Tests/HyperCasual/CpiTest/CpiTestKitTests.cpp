// The CPI test kit: the wrapper started once, level events by token, and the engagement timer.
#include "Engine/Assets/Resources.h"
#include "Engine/Runtime/TestRuntime.h"
#include "HyperCasual/CpiTest/CpiKitLauncher.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/CpiTest/RegisterCpiTestComponents.h"
#include "HyperCasual/CpiTest/Web/WebglCpiTestKit.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <gtest/gtest.h>

using Velkor::HyperCasual::AdjustWrapper;
using Velkor::HyperCasual::CpiTestKit;

namespace {

// A scene with one kit, its wrapper on the same object, and a fake attribution service that
// records starts and events in place of an SDK.
struct KitScene {
    explicit KitScene(double deltaTime = 0.02) : runtime({.deltaTime = deltaTime}) {
        Engine::Scene& scene = runtime.scene();
        Velkor::HyperCasual::AdKeys::Register<HyperCasualTest::TestKeys>(scene);
        // The scene takes ownership of the fake, and the plain pointer kept here is for reading
        // what it recorded.
        attribution = &static_cast<HyperCasualTest::FakeAttribution&>(
            scene.AddService<Sdk::IAttribution>(std::make_unique<HyperCasualTest::FakeAttribution>()));
        Engine::GameObject& object = scene.CreateGameObject("CpiTestKit");
        kit = &object.AddComponent<CpiTestKit>();
        kit->adjust = &object.AddComponent<AdjustWrapper>();
    }

    // Frame numbers (from 1) in which an engagement event went out, over `frames` frames.
    std::vector<int> EngagementFrames(int frames) {
        // A frame is recorded when the event list grew during its step and the newest entry is
        // "engage", so level events do not count. Numbering restarts at 1 on each call.
        std::vector<int> found;
        for (int frame = 1; frame <= frames; ++frame) {
            const std::size_t before = attribution->events.size();
            runtime.Step();
            if (attribution->events.size() > before && attribution->events.back().token == "engage") {
                found.push_back(frame);
            }
        }
        return found;
    }

    // Both pointers below lead to objects owned by this runtime's scene, so they are valid only
    // while it lives.
    Engine::TestRuntime runtime;
    HyperCasualTest::FakeAttribution* attribution = nullptr;
    CpiTestKit* kit = nullptr;
};

} // namespace

TEST(CpiTestKit, StartsTheWrapperOnceAndSendsLevelEventsByToken) {
    KitScene scene;
    // The first call starts the wrapper with the app token. The second returns the same pointer,
    // and the start count stays at 1.
    AdjustWrapper* first = scene.kit->GetAdjustWrapper();
    EXPECT_EQ(scene.kit->GetAdjustWrapper(), first);
    ASSERT_EQ(scene.attribution->started.size(), 1u);
    EXPECT_EQ(scene.attribution->started[0].appToken, "apptoken0001");
    EXPECT_TRUE(scene.attribution->events.empty()) << "the game has no session-start token";

    // Four calls give five tokens: each start sends "lvlbeg", each end sends "lvlend", and only
    // the end with `true` adds "lvloop".
    scene.kit->OnLevelStart();
    scene.kit->OnLevelEnd(false);
    scene.kit->OnLevelStart();
    scene.kit->OnLevelEnd(true);
    EXPECT_EQ(scene.attribution->EventTokens(),
              (std::vector<std::string>{"lvlbeg", "lvlend", "lvlbeg", "lvlend", "lvloop"}));
    EXPECT_EQ(scene.attribution->started.size(), 1u);
}

TEST(CpiTestKit, EngagementEveryThirtySecondsOfPlayCappedPerFrame) {
    KitScene steady(0.02);
    steady.kit->GetAdjustWrapper();
    // At 0.02 s a frame, 1500 frames make 30 s, so the second event falls on frame 3000.
    EXPECT_EQ(steady.EngagementFrames(3000), (std::vector<int>{1500, 3000}));

    // Frames of 0.1 s count 0.05 s each: the first event takes 600 frames, a minute of real time.
    KitScene slow(0.1);
    slow.kit->GetAdjustWrapper();
    // 700 frames count as 35 s of play, enough for one event but not for a second.
    const std::vector<int> frames = slow.EngagementFrames(700);
    ASSERT_EQ(frames.size(), 1u);
    // 600 times 0.05 is 30, but the rounded sum may end just under it, which would move the event
    // to frame 601.
    EXPECT_GE(frames[0], 600);
    EXPECT_LE(frames[0], 601);
}

TEST(CpiTestKitLauncher, CreatesAKitFromItsTemplateOnlyWhenTheSceneHasNone) {
    Engine::TestRuntime runtime;
    Engine::Scene& scene = runtime.scene();
    Velkor::HyperCasual::RegisterCpiTestComponents(Engine::Resources::Of(scene).components());
    scene.CreateGameObject("Launcher").AddComponent<Velkor::HyperCasual::CpiTestKitLauncher>();
    // The launcher does its work during a step, so the kit can be looked for only afterwards.
    runtime.Step();
    const auto kits = scene.FindObjectsOfType<CpiTestKit>();
    ASSERT_EQ(kits.size(), 1u);
    EXPECT_NE(kits[0]->adjust.get(), nullptr) << "the wrapper sits on the kit's template";

    // This launcher finds the first one's kit in the scene and adds none, so the count stays at 1.
    scene.CreateGameObject("Second launcher").AddComponent<Velkor::HyperCasual::CpiTestKitLauncher>();
    runtime.Step();
    EXPECT_EQ(scene.FindObjectsOfType<CpiTestKit>().size(), 1u);
}

TEST(WebglCpiTestKit, ReportsNothingToAttributionAndKeepsTheEngagementTimer) {
    Engine::TestRuntime runtime({.deltaTime = 0.02});
    Engine::Scene& scene = runtime.scene();
    Velkor::HyperCasual::AdKeys::Register<HyperCasualTest::TestKeys>(scene);
    auto& attribution = static_cast<HyperCasualTest::FakeAttribution&>(
        scene.AddService<Sdk::IAttribution>(std::make_unique<HyperCasualTest::FakeAttribution>()));
    Engine::GameObject& object = scene.CreateGameObject("CpiTestKit");
    auto& kit = object.AddComponent<Velkor::HyperCasual::WebglCpiTestKit>();
    kit.adjust = &object.AddComponent<AdjustWrapper>();
    // Calling through the base type checks that the web kit's overrides are reached by code that
    // knows only `CpiTestKit`.
    CpiTestKit& asTheDriverSeesIt = kit;

    // The service still gets a wrapper for revenue reports, but nothing starts the attribution SDK.
    EXPECT_EQ(asTheDriverSeesIt.GetAdjustWrapper(), kit.adjust.get());
    asTheDriverSeesIt.OnLevelStart();
    asTheDriverSeesIt.OnLevelEnd(true);
    // 1499 frames of 0.02 s give 29.98 s. One more reaches 30 and sets the timer back to about 0,
    // which is how the engagement shows here, as no event is sent.
    runtime.Step(1499);
    EXPECT_NEAR(kit.time(), 29.98f, 1e-3f);
    runtime.Step();
    EXPECT_NEAR(kit.time(), 0.0f, 1e-3f) << "an engagement is counted every 30 s of play";
    EXPECT_TRUE(attribution.started.empty());
    EXPECT_TRUE(attribution.events.empty());
}
