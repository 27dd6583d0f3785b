/*
 * Exercises the window that appears when the device has been offline longer than a tolerance in
 * seconds. A local scene supplies an `online` flag and a clock. Stepping the clock runs
 * `ManualUpdate`, which checks the flag once a second and moves the disconnection count and the
 * fade. `CoTryShow` is a separate routine that compares the count with the tolerance and, if it
 * shows the window, keeps running until the window is gone. The tests therefore go offline, step
 * past a check, and then ask for the window.
 */
#include "Engine/Assets/Resources.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UiAssets.h"
#include "Engine/UI/UiSystem.h"
#include "Engine/UI/Utf8.h"
#include "HyperCasual/Ads/RegisterAdComponents.h"
#include "HyperCasual/Connection/NoConnectionWindow.h"
#include "Sdk/Screens/ScreenBuilder.h"
#include "Tests/HyperCasual/Ads/AdTestScene.h"

#include <gtest/gtest.h>

using Velkor::HyperCasual::NoConnectionWindow;

namespace {

// The window from its template under an overlay canvas, driven every frame with the unscaled frame
// time as the system service drives it. Checks come every 64 frames (one second), so `disconnection`
// grows by exactly 1 per check.
struct WindowScene : SdkTest::LocalScreenScene {
    // The order matters: the language is set before the window exists, the ad components are
    // registered before `Instantiate` builds from the template, and `ManualStart` supplies the
    // tolerance before the first update.
    explicit WindowScene(std::int32_t tolerance, const char* language = "English") {
        scene.application().SetSystemLanguage(language);
        Engine::Resources& resources = Engine::Resources::Of(scene);
        Engine::RegisterUiAssets(resources);
        Velkor::HyperCasual::RegisterAdComponents(resources.components());
        Engine::Canvas& canvas = Sdk::CreateScreenCanvas(scene, "Overlay", 100);
        window = &NoConnectionWindow::Instantiate(canvas.transform());
        window->ManualStart(tolerance);
        driver = &scene.CreateGameObject("SystemService").AddComponent<AdTest::FrameStep>();
        // The lambda captures `this`, so a WindowScene has to stay at the address where it was
        // built for as long as frames are stepped.
        driver->step = [this] { window->ManualUpdate(scene.time().unscaledDeltaTime()); };
    }
    // The routine runs on the driver object, and the returned id lets a test ask later whether the
    // wait is still going on.
    Engine::RoutineId TryShow() { return driver->StartRoutine(window->CoTryShow()); }

    NoConnectionWindow* window = nullptr;
    AdTest::FrameStep* driver = nullptr;
};

} // namespace

TEST(NoConnectionWindow, TheTemplateStartsHiddenWithEveryPartInPlace) {
    WindowScene scene(0);
    ASSERT_TRUE(scene.window->blackScreen && scene.window->icon && scene.window->frameTransform &&
                scene.window->text);
    EXPECT_FALSE(scene.window->Visible());
    EXPECT_FALSE(scene.window->blackScreen->enabled());
    EXPECT_EQ(scene.window->checkInterval, 1.0f);
}

TEST(NoConnectionWindow, OfflineTheWindowShowsOnlyAfterACheckFoundTheDeviceOfflineBeyondTheTolerance) {
    WindowScene scene(0);
    scene.online = false;
    // The count is still 0 and 0 > 0 is false, so the routine finishes inside this call without a
    // frame being stepped.
    const auto early = scene.TryShow();
    EXPECT_FALSE(scene.scene.routines().IsRunning(early)) << "no check yet: nothing to show";
    EXPECT_FALSE(scene.window->Visible());

    scene.runtime.StepSeconds(1.0);
    const auto late = scene.TryShow();
    // Thirty frames are under half a second, enough for the animation to settle near 1 but short
    // of the next check.
    scene.runtime.Step(30);
    EXPECT_TRUE(scene.window->Visible());
    EXPECT_TRUE(scene.scene.routines().IsRunning(late)) << "it waits while the window is up";
    EXPECT_NEAR(scene.window->AnimCurrent(), 1.0f, 1e-3f);
    EXPECT_NEAR(scene.window->blackScreen->color().a, 0.5f, 1e-3f);
    EXPECT_NEAR(scene.window->frameTransform->localScale().x, 0.75f, 1e-3f);
    const Engine::Color icon = scene.window->icon->color();
    // The icon's red may lie anywhere from 0.5 to 1 on this frame, so it gets a range, while its
    // green is exact.
    EXPECT_GE(icon.r, 0.5f);
    EXPECT_LE(icon.r, 1.0f);
    EXPECT_EQ(icon.g, 0.25f);
}

TEST(NoConnectionWindow, TheToleranceIsExceededOnlyStrictly) {
    WindowScene scene(5);
    scene.online = false;
    // Five checks bring the count to 5, and 5 > 5 is false. The sixth check below makes it 6,
    // which passes.
    scene.runtime.StepSeconds(5.0);
    ASSERT_EQ(scene.window->Disconnection(), 5.0f);
    scene.TryShow();
    EXPECT_FALSE(scene.window->Visible());
    scene.runtime.StepSeconds(1.0);
    scene.TryShow();
    EXPECT_TRUE(scene.window->Visible());
}

TEST(NoConnectionWindow, TheConnectionComingBackFadesTheWindowOutAndEndsTheWait) {
    WindowScene scene(0);
    scene.online = false;
    scene.runtime.StepSeconds(1.0);
    const auto wait = scene.TryShow();
    // Half a second puts the switch to online midway between two checks, so the window stays up
    // until the second half completes the interval.
    scene.runtime.StepSeconds(0.5);
    scene.online = true;
    scene.runtime.StepSeconds(0.5); // the next check finds the connection
    float previous = scene.window->AnimCurrent();
    int frames = 0;
    // The limit of 100 frames turns a window that never hides into a failed expectation instead of
    // an endless loop.
    while (scene.window->Visible() && frames < 100) {
        EXPECT_TRUE(scene.scene.routines().IsRunning(wait));
        scene.runtime.Step();
        EXPECT_LE(scene.window->AnimCurrent(), previous);
        previous = scene.window->AnimCurrent();
        ++frames;
    }
    EXPECT_LT(scene.window->AnimCurrent(), 1.0f / 512.0f);
    EXPECT_GT(frames, 10) << "a fade, not a cut";
    EXPECT_FALSE(scene.window->blackScreen->enabled());
    // The wait gets one more frame to notice that the window has gone, so its end is tested after
    // this step.
    scene.runtime.Step();
    EXPECT_FALSE(scene.scene.routines().IsRunning(wait));
}

TEST(NoConnectionWindow, GoingOfflineAgainDuringTheFadeCountsFromZero) {
    WindowScene scene(0);
    scene.online = false;
    scene.runtime.StepSeconds(3.0);
    scene.TryShow();
    scene.online = true;
    scene.runtime.StepSeconds(1.0);
    // The online check has reset the count from 3 to 0, so one more offline second gives 1 and not
    // 4.
    EXPECT_EQ(scene.window->Disconnection(), 0.0f);
    scene.online = false;
    scene.runtime.StepSeconds(1.0);
    EXPECT_EQ(scene.window->Disconnection(), 1.0f);
}

TEST(NoConnectionWindow, TheMessageFollowsTheSystemLanguageAndChineseDrawsWithTheCjkFont) {
    const std::pair<const char*, const char*> cases[] = {
        {"English", "Can't load data\nCheck your connection"},
        {"Japanese", "データを読み込めません\n接続を確認してください"},
        {"Chinese", "读取数据失败\n请检查您的网络连接状态"},
        {"ChineseSimplified", "读取数据失败\n请检查您的网络连接状态"},
        {"ChineseTraditional", "Can't load data\nCheck your connection"},
        {"French", "Can't load data\nCheck your connection"},
    };
    // A new scene for each case is needed because the language is handed over in the constructor.
    // ChineseTraditional is expected to get the English text, like the unlisted French.
    for (const auto& [language, message] : cases) {
        WindowScene scene(0, language);
        scene.online = false;
        scene.runtime.StepSeconds(1.0);
        scene.TryShow();
        EXPECT_EQ(scene.window->text->text(), message) << language;
    }

    WindowScene chinese(0, "ChineseSimplified");
    const Engine::FontStack& fonts = Sdk::EnsureUi(chinese.scene).fonts();
    ASSERT_FALSE(fonts.empty()) << "fonts-noto-cjk is needed";
    for (const char32_t codePoint : Engine::DecodeUtf8(NoConnectionWindow::MessageFor("ChineseSimplified"))) {
        // A line break is not drawn, so it has no glyph to look up.
        if (codePoint == U'\n') {
            continue;
        }
        const Engine::ResolvedGlyph glyph = fonts.Resolve(codePoint);
        // Glyph index 0 is the font's missing-glyph entry, so any other index means the character
        // can be drawn.
        EXPECT_NE(glyph.glyph, 0) << "U+" << std::hex << static_cast<std::uint32_t>(codePoint);
        EXPECT_EQ(glyph.face, fonts.faces().front().get()) << "drawn by the CJK face";
    }
    EXPECT_NE(fonts.primary().name().find("CJK"), std::string::npos) << fonts.primary().name();
}
