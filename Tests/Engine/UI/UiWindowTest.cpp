#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/PlatformInput.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Platform/SdlHost.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderWorld.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiSystem.h"
#include "Tests/Engine/Platform/XvfbServer.h"
#include "Tests/Support/GlDriverKeepAlive.h"

#include <chrono>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

constexpr Color kBackground{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kWorld{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBadge{1.0f, 0.0f, 0.0f, 1.0f};

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.03f) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r
                   << ", " << expected.g << ", " << expected.b << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The engine's window front end put together as the windowed runtime does it: an SDL window under
// Xvfb, the GL renderer, the screen, input and UI. The scene shows a green box across the middle of
// the view (x 7..353, y 227..573 of 360 x 800) on a blue background; the UI holds a red badge over the
// box's left part (a button, x 20..120, y 300..400) and a half-transparent white veil over the top
// strip (y 700..800).
class UiWindow : public ::testing::Test {
protected:
    static constexpr PixelSize kDevice{360, 800};

    void Open(PixelSize window) {
        ASSERT_TRUE(xvfb_.running()) << xvfb_.error();
        HostConfig config;
        config.title = title_;
        config.device = DeviceProfile{kDevice, 160.0f};
        config.windowSize = window;
        host_ = CreateSdlHost(config);
        TestSupport::KeepGlDriverModulesLoaded();
        renderer_ = &scene_.AddService<Renderer>(std::make_unique<GlRenderer>());
        screen_ = &scene_.AddService(std::make_unique<Screen>(config.device));
        screen_->SetWindowSize(host_->windowSize());
        input_ = &PlatformInput::Install(scene_, *host_);
        UiSystem::Install(scene_);
        BuildScene();
    }

    void BuildScene() {
        GameObject& cameraObject = scene_.CreateGameObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, -5.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetBackgroundColor(kBackground);
        GameObject& box = scene_.CreateGameObject("Box");
        box.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        box.AddComponent<MeshFilter>().SetSharedMesh(
            RenderWorld::Of(scene_).BuiltinMesh(PrimitiveType::Cube));
        Material& material = box.AddComponent<MeshRenderer>().sharedMaterial();
        material.SetColor(kWorld);
        material.SetUnlit(true);

        Canvas& canvas = scene_.CreateGameObject("Canvas").AddComponent<Canvas>();
        canvas.SetReferenceResolution({360.0f, 800.0f});
        GameObject& badge = scene_.CreateGameObject("Badge", &canvas.transform());
        auto& rect = badge.AddComponent<RectTransform>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition({20.0f, 300.0f});
        rect.SetSizeDelta({100.0f, 100.0f});
        badge.AddComponent<Image>().SetColor(kBadge);
        button_ = &badge.AddComponent<Button>();
        button_->onClick().AddListener([this] { ++clicks_; });

        GameObject& veil = scene_.CreateGameObject("Veil", &canvas.transform());
        auto& strip = veil.AddComponent<RectTransform>();
        strip.SetAnchorMin({0.0f, 1.0f});
        strip.SetAnchorMax({1.0f, 1.0f});
        strip.SetPivot({0.5f, 1.0f});
        strip.SetSizeDelta({0.0f, 100.0f});
        veil.AddComponent<Image>().SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    }

    // One frame as the windowed runtime runs it.
    void Frame() {
        std::vector<PlatformEvent> events;
        host_->PollEvents(events);
        input_->Handle(events);
        scene_.Frame(host_->BeginFrame());
        renderer_->RenderFrame(scene_, {screen_->width(), screen_->height()});
        const PixelSize window = host_->drawableSize();
        renderer_->PresentTo({window.width, window.height});
    }

    // The window's pixel at (x, y) from its top-left, as presented (read before the swap).
    Color WindowPixel(int x, int y) const {
        const PixelSize window = host_->drawableSize();
        std::array<std::uint8_t, 4> rgba{};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(x, window.height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return Color(rgba[0], rgba[1], rgba[2], rgba[3]) / 255.0f;
    }

    Testing::XvfbServer xvfb_{1280, 1024};
    std::string title_ = "tarnwick-ui-window-test";
    std::unique_ptr<Host> host_; // outlives the scene: the renderer frees GL objects in its context
    Scene scene_;
    Renderer* renderer_ = nullptr;
    Screen* screen_ = nullptr;
    PlatformInput* input_ = nullptr;
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(UiWindow, UiImagesAreDrawnOverTheThreeDView) {
    Open(kDevice);
    Frame();
    const FramePixels frame = renderer_->ReadPixels();
    ASSERT_EQ(frame.width, 360);
    ASSERT_EQ(frame.height, 800);
    EXPECT_TRUE(Near(frame.At(180, 450), kWorld));      // the box, no UI there
    EXPECT_TRUE(Near(frame.At(180, 100), kBackground)); // below the box
    EXPECT_TRUE(Near(frame.At(70, 350), kBadge));       // the badge covers the box...
    EXPECT_TRUE(Near(frame.At(123, 350), kWorld));      // ...up to x 120
    EXPECT_TRUE(Near(frame.At(70, 403), kWorld));       // and y 400 (bottom-left origin)
    EXPECT_TRUE(Near(frame.At(70, 297), kWorld));
    // The veil blends half white over what is behind.
    EXPECT_TRUE(Near(frame.At(180, 760), Color(0.5f, 0.5f, 1.0f, 1.0f)));
    EXPECT_TRUE(Near(frame.At(180, 690), kBackground));
    // The window shows the same picture.
    EXPECT_TRUE(Near(WindowPixel(70, 800 - 1 - 350), kBadge));
    EXPECT_TRUE(Near(WindowPixel(180, 800 - 1 - 450), kWorld));
}

TEST_F(UiWindow, HalfOutputResolutionHalvesScreenSizeAndTheRenderedPicture) {
    Open(kDevice);
    Frame();
    screen_->SetResolution(180, 400);
    EXPECT_EQ(screen_->width(), 180);
    EXPECT_EQ(screen_->height(), 400);
    Frame();
    const FramePixels frame = renderer_->ReadPixels();
    ASSERT_EQ(frame.width, 180);
    ASSERT_EQ(frame.height, 400);
    // The same layout at half the pixels: the badge now spans x 10..60, y 150..200.
    EXPECT_TRUE(Near(frame.At(35, 175), kBadge));
    EXPECT_TRUE(Near(frame.At(62, 175), kWorld));
    EXPECT_TRUE(Near(frame.At(35, 202), kWorld));
    EXPECT_TRUE(Near(frame.At(90, 50), kBackground));
    EXPECT_TRUE(Near(frame.At(90, 380), Color(0.5f, 0.5f, 1.0f, 1.0f)));
    // Scaled back up, it still fills the whole window.
    EXPECT_TRUE(Near(WindowPixel(70, 800 - 1 - 350), kBadge));
    EXPECT_TRUE(Near(WindowPixel(180, 800 - 1 - 450), kWorld));
    EXPECT_TRUE(Near(WindowPixel(180, 800 - 1 - 100), kBackground));
}

TEST_F(UiWindow, AClickOnTheDrawnButtonInALetterboxedWindowReachesIt) {
    Open({560, 800}); // 100-pixel bars left and right
    Frame();
    EXPECT_TRUE(Near(WindowPixel(50, 400), Color(0.0f, 0.0f, 0.0f, 1.0f))); // a bar
    // The badge is drawn 100 pixels in from the window's left edge; press where it is seen.
    const int x = 100 + 70;
    const int y = 800 - 1 - 350;
    ASSERT_TRUE(Near(WindowPixel(x, y), kBadge));
    ASSERT_TRUE(Testing::XdotoolMouse(title_, x, y, true));
    ASSERT_TRUE(Testing::XdotoolMouse(title_, x, y, false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (clicks_ == 0 && std::chrono::steady_clock::now() < deadline) {
        Frame();
        host_->SwapBuffers();
    }
    EXPECT_EQ(clicks_, 1);
}

} // namespace
} // namespace Engine

namespace Engine {
namespace {

// Counts the pixels in [x0, x1) x [y0, y1) brighter than mid grey.
int BrightPixels(const FramePixels& frame, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = frame.At(x, y);
            count += (c.r + c.g + c.b) / 3.0f > 0.5f ? 1 : 0;
        }
    }
    return count;
}

TEST_F(UiWindow, TextsInThreeLanguagesAreDrawnWhereTheyAreLaidOut) {
    Open(kDevice);
    // A black cover over everything, and three white lines, each in its own 320 x 60 box.
    Canvas& canvas = scene_.CreateGameObject("Messages").AddComponent<Canvas>();
    canvas.SetReferenceResolution({360.0f, 800.0f});
    canvas.SetSortingOrder(10);
    scene_.CreateGameObject("Cover", &canvas.transform()).AddComponent<Image>().SetColor(Color(0, 0, 0, 1));
    const char* lines[] = {"Can't load data", "データを読み込めません", "读取数据失败"};
    for (int i = 0; i < 3; ++i) {
        GameObject& label = scene_.CreateGameObject(lines[i], &canvas.transform());
        auto& rect = label.AddComponent<RectTransform>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition({20.0f, 600.0f - 150.0f * static_cast<float>(i)});
        rect.SetSizeDelta({320.0f, 60.0f});
        Text& text = label.AddComponent<Text>();
        text.SetText(lines[i]);
        text.SetFontSize(28);
        text.SetColor(Color(1.0f));
        text.SetAlignment(TextAnchor::MiddleCenter);
    }
    Frame();
    const FramePixels frame = renderer_->ReadPixels();
    ASSERT_FALSE(frame.empty());
    WritePng(frame, std::string(TARNWICK_BINARY_DIR) + "/ui-window-texts.png");
    for (int i = 0; i < 3; ++i) {
        const int y0 = 600 - 150 * i;
        // Real glyphs fill a good part of their line (a missing-glyph box is an outline only).
        EXPECT_GT(BrightPixels(frame, 20, y0, 340, y0 + 60), 600) << lines[i];
        // Nothing spills far out of the box.
        EXPECT_EQ(BrightPixels(frame, 0, y0 - 40, 360, y0 - 5), 0) << lines[i];
    }
}

} // namespace
} // namespace Engine
