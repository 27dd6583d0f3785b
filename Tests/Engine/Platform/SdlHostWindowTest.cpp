/*
 * Runs the SDL host against a real X server and checks its window, its GL context and the events
 * it reports. Input takes one of two paths: xdotool sends it through the X server, or the test
 * pushes SDL events straight into the queue. Either way PollEvents turns it into platform events,
 * which the tests pick out by variant type. Input from the X server arrives at some later time, so
 * those tests poll with a time limit, while pushed events are read with a single poll.
 */
#include "Engine/Platform/SdlHost.h"
#include "Tests/Engine/Platform/XvfbServer.h"
#include "Tests/Support/GlDriverKeepAlive.h"

#include <SDL.h>
#include <chrono>
#include <epoxy/gl.h>
#include <functional>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// gtest builds a new fixture for each test, so each one gets its own X server, with DISPLAY set
// before a host is created. The hosts are locals of the test bodies and so are gone before the
// server stops.
class SdlHostWindow : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing Xvfb shows up as the
    // server's own error and not as a failed window.
    void SetUp() override { ASSERT_TRUE(xvfb_.running()) << xvfb_.error(); }

    // Without a size the host picks one itself. The title must be title_, because xdotool finds
    // the window by it.
    std::unique_ptr<Host> OpenWindow(std::optional<PixelSize> size) {
        HostConfig config;
        config.title = title_;
        config.windowSize = size;
        auto host = CreateSdlHost(config);
        TestSupport::KeepGlDriverModulesLoaded();
        return host;
    }

    // Pumps events (presenting frames) until `done` accepts one, or two seconds pass.
    static bool PumpUntil(Host& host, const std::function<bool(const PlatformEvent&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::vector<PlatformEvent> events;
        while (std::chrono::steady_clock::now() < deadline) {
            events.clear();
            host.PollEvents(events);
            // Returning at the first match drops the rest of the batch, so a later call sees only
            // events polled after this one. A caller that needs the events before the match must
            // collect them in `done`.
            for (const auto& event : events) {
                if (done(event)) {
                    return true;
                }
            }
            host.SwapBuffers();
            // Holds the loop to about 100 rounds a second instead of spinning until the deadline.
            host.WaitForNextFrame(100);
        }
        return false;
    }

    Testing::XvfbServer xvfb_;
    std::string title_ = "tarnwick-sdl-host-test";
};

TEST_F(SdlHostWindow, OpensAWindowWithACurrentGlCoreContext) {
    auto host = OpenWindow(PixelSize{300, 600});
    EXPECT_TRUE(host->hasWindow());
    EXPECT_EQ(host->windowSize(), (PixelSize{300, 600}));
    EXPECT_EQ(host->drawableSize(), (PixelSize{300, 600}));
    // epoxy packs the version as 10 * major + minor, so 33 means GL 3.3. The query needs a current
    // context.
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    EXPECT_EQ(alphaBits, 8);
    EXPECT_GT(host->displayRefreshRate().value(), 0.0);
}

TEST_F(SdlHostWindow, DefaultWindowFitsThePhoneIntoTheDesktop) {
    auto host = OpenWindow(std::nullopt);
    const PixelSize size = host->windowSize();
    // The X server's default screen is 1280x1024, so a tall phone is bound by the height. Nine
    // tenths of 1024 would be about 921, well inside these limits.
    EXPECT_LE(size.height, 1024);
    EXPECT_GT(size.height, 800);
    EXPECT_NEAR(static_cast<double>(size.width) / size.height, 1080.0 / 2400.0, 0.01);
}

TEST_F(SdlHostWindow, MousePressAndReleaseArriveAtTheWindowPoint) {
    auto host = OpenWindow(PixelSize{300, 600});
    ASSERT_TRUE(Testing::XdotoolMouse(title_, 30, 40, true));
    WindowPointerEvent down{};
    ASSERT_TRUE(PumpUntil(*host, [&down](const PlatformEvent& event) {
        const auto* pointer = std::get_if<WindowPointerEvent>(&event);
        if (pointer != nullptr && pointer->phase == PointerPhase::Down) {
            down = *pointer;
            return true;
        }
        return false;
    }));
    EXPECT_EQ(down.pointerId, kMouseLeftPointerId);
    // A mouse event names a whole pixel and is reported at that pixel's centre, so 30 arrives as
    // 30.5.
    EXPECT_FLOAT_EQ(down.windowPosition.x, 30.5f);
    EXPECT_FLOAT_EQ(down.windowPosition.y, 40.5f);

    ASSERT_TRUE(Testing::XdotoolMouse(title_, 50, 60, false));
    std::vector<WindowPointerEvent> after;
    ASSERT_TRUE(PumpUntil(*host, [&after](const PlatformEvent& event) {
        if (const auto* pointer = std::get_if<WindowPointerEvent>(&event)) {
            // Keeps each pointer event up to the release, so the moves before it can be checked
            // too.
            after.push_back(*pointer);
            return pointer->phase == PointerPhase::Up;
        }
        return false;
    }));
    // The drag to the release point shows as a move of the held button, then the release.
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.front().phase, PointerPhase::Move);
    EXPECT_EQ(after.back().pointerId, kMouseLeftPointerId);
    EXPECT_FLOAT_EQ(after.back().windowPosition.x, 50.5f);
    EXPECT_FLOAT_EQ(after.back().windowPosition.y, 60.5f);
}

TEST_F(SdlHostWindow, EngineKeysArriveAsKeyEvents) {
    auto host = OpenWindow(PixelSize{200, 200});
    for (const auto& [name, key] : {std::pair{"Escape", Key::Escape}, {"F11", Key::F11}, {"r", Key::R}}) {
        ASSERT_TRUE(Testing::XdotoolKey(title_, name));
        // A structured binding cannot be captured by its plain name in C++17, hence `key = key`.
        EXPECT_TRUE(PumpUntil(*host, [key = key](const PlatformEvent& event) {
            const auto* pressed = std::get_if<KeyEvent>(&event);
            return pressed != nullptr && pressed->key == key && pressed->pressed;
        })) << name;
    }
}

TEST_F(SdlHostWindow, FingersBecomePointersInWindowCoordinatesWithSmallIds) {
    auto host = OpenWindow(PixelSize{300, 600});
    // SDL gives finger positions as fractions of the window: 0.25, 0.5 in a 300x600 window is the
    // point 75, 300. Unlike the mouse, no half pixel is added.
    const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    };
    finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.75f, 0.1f);
    finger(SDL_FINGERMOTION, 1002, 0.5f, 0.2f);
    finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1003, 1.0f, 1.0f); // takes the freed id 0
    finger(SDL_FINGERUP, 4242, 0.0f, 0.0f);   // never pressed here: ignored
    std::vector<PlatformEvent> events;
    host->PollEvents(events);
    std::vector<WindowPointerEvent> pointers;
    for (const auto& event : events) {
        if (const auto* pointer = std::get_if<WindowPointerEvent>(&event)) {
            pointers.push_back(*pointer);
        }
    }
    // Six events were pushed and the release of the unknown finger 4242 is dropped, which leaves
    // five. The assertion also keeps the indexing below in range.
    ASSERT_EQ(pointers.size(), 5u);
    const auto expect = [&pointers](std::size_t i, PointerPhase phase, std::int32_t id, glm::vec2 at) {
        EXPECT_EQ(pointers[i].phase, phase) << i;
        EXPECT_EQ(pointers[i].pointerId, id) << i;
        EXPECT_FLOAT_EQ(pointers[i].windowPosition.x, at.x) << i;
        EXPECT_FLOAT_EQ(pointers[i].windowPosition.y, at.y) << i;
    };
    expect(0, PointerPhase::Down, 0, {75.0f, 300.0f});
    expect(1, PointerPhase::Down, 1, {225.0f, 60.0f});
    expect(2, PointerPhase::Move, 1, {150.0f, 120.0f});
    expect(3, PointerPhase::Up, 0, {75.0f, 300.0f});
    expect(4, PointerPhase::Down, 0, {300.0f, 600.0f});
}

TEST_F(SdlHostWindow, LosingFocusReleasesHeldButtons) {
    auto host = OpenWindow(PixelSize{300, 600});
    std::vector<PlatformEvent> events;
    host->PollEvents(events); // the window's own start-up events
    SDL_Event press{};
    press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 10;
    press.button.y = 20;
    SDL_PushEvent(&press);
    // No button release is pushed, so the Up event checked below can only come from the host's
    // handling of the lost focus.
    SDL_Event focus{};
    focus.window.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    events.clear();
    host->PollEvents(events);
    std::vector<WindowPointerEvent> pointers;
    for (const auto& event : events) {
        if (const auto* pointer = std::get_if<WindowPointerEvent>(&event)) {
            pointers.push_back(*pointer);
        }
    }
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[1].phase, PointerPhase::Up);
    EXPECT_EQ(pointers[1].pointerId, kMouseRightPointerId);
    // The release carries the place of the press, x = 10 moved to the pixel centre.
    EXPECT_FLOAT_EQ(pointers[1].windowPosition.x, 10.5f);
}

TEST_F(SdlHostWindow, FullScreenToggles) {
    auto host = OpenWindow(PixelSize{200, 400});
    host->SetFullScreen(true);
    // Read back with no poll in between: the state must be right as soon as the call returns.
    EXPECT_TRUE(host->fullScreen());
    host->SetFullScreen(false);
    EXPECT_FALSE(host->fullScreen());
}

} // namespace
} // namespace Engine
