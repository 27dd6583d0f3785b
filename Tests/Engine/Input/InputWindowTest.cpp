#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/PlatformInput.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Platform/SdlHost.h"
#include "Tests/Engine/Platform/XvfbServer.h"
#include "Tests/Support/GlDriverKeepAlive.h"
#include "Tests/Support/WholeScreenRaycaster.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace Engine {
namespace {

class PressProbe final : public TestSupport::WholeScreenRaycaster, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData& data) override { press = data; }
    std::optional<PointerEventData> press;
};

// A real window under Xvfb with the engine's input installed on a scene.
class InputWindow : public ::testing::Test {
protected:
    void Open(PixelSize window) {
        ASSERT_TRUE(xvfb_.running()) << xvfb_.error();
        HostConfig config;
        config.title = title_;
        config.windowSize = window;
        host_ = CreateSdlHost(config);
        TestSupport::KeepGlDriverModulesLoaded();
        screen_ = &scene_.AddService(std::make_unique<Screen>());
        screen_->SetWindowSize(host_->windowSize());
        input_ = &PlatformInput::Install(scene_, *host_);
        probe_ = &scene_.CreateGameObject("probe").AddComponent<PressProbe>();
    }

    // Runs frames as the runtime does until the probe saw a press, or two seconds pass.
    bool RunUntilPressed() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::vector<PlatformEvent> events;
        while (!probe_->press && std::chrono::steady_clock::now() < deadline) {
            events.clear();
            host_->PollEvents(events);
            input_->Handle(events);
            scene_.Frame(host_->BeginFrame());
            host_->SwapBuffers();
            host_->WaitForNextFrame(100);
        }
        return probe_->press.has_value();
    }

    Testing::XvfbServer xvfb_{1280, 1400};
    std::string title_ = "tarnwick-input-window-test";
    Scene scene_;
    std::unique_ptr<Host> host_;
    Screen* screen_ = nullptr;
    PlatformInput* input_ = nullptr;
    PressProbe* probe_ = nullptr;
};

TEST_F(InputWindow, MousePressArrivesAtTheMatchingBottomLeftOutputPixel) {
    Open({540, 1200}); // the 1080 x 2400 picture at half size
    ASSERT_TRUE(Testing::XdotoolMouse(title_, 100, 300, true));
    ASSERT_TRUE(RunUntilPressed());
    EXPECT_EQ(probe_->press->pointerId, kMouseLeftPointerId);
    // Window pixel (100, 300) covers output pixels x 200-201 and, counted from the bottom, y 1798-1799.
    EXPECT_FLOAT_EQ(probe_->press->position.x, 201.0f);
    EXPECT_FLOAT_EQ(probe_->press->position.y, 2400.0f - 601.0f);
}

TEST_F(InputWindow, PressInALetterboxedWindowAtHalfOutputResolution) {
    Open({740, 1200}); // bars of 100 pixels left and right
    screen_->SetResolution(540, 1200);
    ASSERT_TRUE(Testing::XdotoolMouse(title_, 110, 1199, true));
    ASSERT_TRUE(RunUntilPressed());
    // One output pixel per window pixel now: the bottom row, eleven pixels into the picture.
    EXPECT_FLOAT_EQ(probe_->press->position.x, 10.5f);
    EXPECT_FLOAT_EQ(probe_->press->position.y, 0.5f);
}

} // namespace
} // namespace Engine
