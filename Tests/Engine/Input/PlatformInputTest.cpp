/*
 * Feeds window, pointer and key events to the platform input on a headless host and checks what
 * reaches the scene. Pointer positions go through the screen's letterbox mapping and then the
 * event system, so a scene frame has to run before the probe sees them. Key and quit events show
 * their effect right after Handle, without a frame.
 */
#include "Engine/Input/PlatformInput.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Platform/HeadlessHost.h"
#include "Engine/Platform/Screen.h"
#include "Tests/Support/WholeScreenRaycaster.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Remembers where the last press landed.
class PressProbe final : public TestSupport::WholeScreenRaycaster, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData& data) override {
        lastId = data.pointerId;
        lastPosition = data.position;
    }
    std::int32_t lastId = 0;
    // Starts outside the picture, so a press that was never delivered can't pass for one in the
    // corner.
    glm::vec2 lastPosition{-1.0f};
};

class PlatformInputTest : public ::testing::Test {
protected:
    PlatformInputTest() {
        // The Screen service is in place before the input is installed and before a window event
        // arrives.
        screen = &scene.AddService(std::make_unique<Screen>());
        input = &PlatformInput::Install(scene, host);
        probe = &scene.CreateGameObject("probe").AddComponent<PressProbe>();
    }

    Scene scene;
    HeadlessHost host;
    Screen* screen = nullptr;
    PlatformInput* input = nullptr;
    PressProbe* probe = nullptr;
};

TEST_F(PlatformInputTest, WindowPointsArriveAsBottomLeftOutputPixelsThroughTheLetterbox) {
    // A 1080 x 2400 picture at 540 x 1200 in a 740 x 1200 window: 100-pixel bars left and right.
    input->Handle(WindowChangedEvent{{740, 1200}, false});
    input->Handle(WindowPointerEvent{PointerPhase::Down, 0, {110.5f, 0.5f}});
    scene.Frame(1.0 / 60.0);
    // The bar takes 100 off x and the picture is shown at half size: (110.5 - 100) * 2 = 21. The y
    // axis is flipped: 2400 - 0.5 * 2 = 2399.
    EXPECT_EQ(probe->lastId, 0);
    EXPECT_FLOAT_EQ(probe->lastPosition.x, 21.0f);
    EXPECT_FLOAT_EQ(probe->lastPosition.y, 2399.0f);

    // At half the output resolution the same window point is half as many output pixels.
    screen->SetResolution(540, 1200);
    input->Handle(WindowPointerEvent{PointerPhase::Down, 1, {110.5f, 0.5f}});
    scene.Frame(1.0 / 60.0);
    // Output and window pixels now match in size: 110.5 - 100 = 10.5 and 1200 - 0.5 = 1199.5.
    EXPECT_FLOAT_EQ(probe->lastPosition.x, 10.5f);
    EXPECT_FLOAT_EQ(probe->lastPosition.y, 1199.5f);
}

TEST_F(PlatformInputTest, EngineKeysQuitToggleFullScreenAndRestart) {
    int restarts = 0;
    scene.FindService<Keyboard>()->SetRestartAction([&restarts] { ++restarts; });
    input->Handle(KeyEvent{Key::R, true, false});
    input->Handle(KeyEvent{Key::R, true, true}); // auto-repeat
    input->Handle(KeyEvent{Key::R, false, false});
    // Only the first press counts; neither the repeat nor the release runs the action.
    EXPECT_EQ(restarts, 1);

    input->Handle(KeyEvent{Key::F11, true, false});
    EXPECT_TRUE(host.fullScreen());
    EXPECT_TRUE(screen->fullScreen());
    // Not marked as a repeat, so it toggles back even without a release in between.
    input->Handle(KeyEvent{Key::F11, true, false});
    EXPECT_FALSE(host.fullScreen());

    EXPECT_FALSE(scene.application().quitRequested());
    input->Handle(KeyEvent{Key::Escape, true, false});
    EXPECT_TRUE(scene.application().quitRequested());
}

TEST_F(PlatformInputTest, ClosingTheWindowQuits) {
    input->Handle(QuitEvent{});
    EXPECT_TRUE(scene.application().quitRequested());
}

} // namespace
} // namespace Engine
