#include "Engine/Input/EventHandlers.h"
#include "Engine/Input/IRaycaster.h"
#include "Engine/Input/RaycastResult.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/WholeScreenRaycaster.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(TestRuntime, FramesHaveTheFixedLengthAndTheScreenIsTheDevice) {
    TestRuntime runtime({.deltaTime = 0.02, .device = "720x1280@320"});
    runtime.Step(50);
    EXPECT_EQ(runtime.scene().time().frameCount(), 50);
    EXPECT_NEAR(runtime.scene().time().time(), 1.0, 1e-6);
    // Real time is read as the frame begins: 49 whole frames lie behind the 50th.
    EXPECT_NEAR(runtime.scene().time().realtimeSinceStartup(), 0.98, 1e-6);
    const Screen& screen = *runtime.scene().FindService<Screen>();
    EXPECT_EQ(screen.width(), 720);
    EXPECT_EQ(screen.height(), 1280);
    EXPECT_FLOAT_EQ(screen.dpi(), 320.0f);
}

TEST(TestRuntime, PreferencesSurviveARestartOnTheSameDataDirectory) {
    const auto directory = std::filesystem::temp_directory_path() / "tarnwick-runtime-restart";
    std::filesystem::remove_all(directory);
    {
        TestRuntime first({.dataDirectory = directory});
        first.runtime().preferences().SetInt("levelIndex", 7);
        EXPECT_TRUE(first.runtime().preferences().Save());
    }
    {
        TestRuntime second({.dataDirectory = directory});
        EXPECT_EQ(second.runtime().preferences().GetInt("levelIndex", 0), 7);
    }
    std::filesystem::remove_all(directory);
}

namespace {
// The whole screen as one surface: every pointer hits this object, which records what reaches it.
class WholeScreen : public TestSupport::WholeScreenRaycaster,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& eventData) override {
        presses.emplace_back(eventData.pointerId, eventData.position, scene().time().frameCount());
    }
    void OnPointerUp(const PointerEventData& eventData) override {
        releases.emplace_back(eventData.pointerId, eventData.position, scene().time().frameCount());
    }
    std::vector<std::tuple<std::int32_t, glm::vec2, std::int64_t>> presses, releases;
};
} // namespace

TEST(TestRuntime, InjectedPointersArriveInTheNextFramesInputPhase) {
    TestRuntime runtime;
    auto& surface = runtime.scene().CreateGameObject("Surface").AddComponent<WholeScreen>();
    runtime.Step();
    runtime.PointerDown(3, {100.0f, 2300.0f});
    EXPECT_TRUE(surface.presses.empty()) << "queued, not delivered at once";
    runtime.Step();
    runtime.PointerMove(3, {120.0f, 2200.0f});
    runtime.PointerUp(3, {140.0f, 2100.0f});
    runtime.Step();
    using Event = std::tuple<std::int32_t, glm::vec2, std::int64_t>;
    EXPECT_EQ(surface.presses, (std::vector<Event>{{3, {100.0f, 2300.0f}, 2}}));
    EXPECT_EQ(surface.releases, (std::vector<Event>{{3, {140.0f, 2100.0f}, 3}}));
}
