/*
 * Checks the state a screen reports: the device's fixed resolution and density, the output
 * resolution that can change at run time, the letterbox that follows from it, and the refresh
 * rate.
 */
#include "Engine/Platform/Screen.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Screen, StartsAtTheDeviceResolution) {
    const Screen screen(DeviceProfile{{720, 1280}, 320.0f});
    EXPECT_EQ(screen.width(), 720);
    EXPECT_EQ(screen.height(), 1280);
    EXPECT_FLOAT_EQ(screen.dpi(), 320.0f);
}

TEST(Screen, SetResolutionChangesTheReportedSizeButNotTheDensity) {
    Screen screen;
    const auto before = screen.resolutionVersion();
    screen.SetResolution(676, 1500);
    EXPECT_EQ(screen.width(), 676);
    EXPECT_EQ(screen.height(), 1500);
    EXPECT_FLOAT_EQ(screen.dpi(), 400.0f);
    EXPECT_EQ(screen.device().screen, (PixelSize{1080, 2400}));
    // The version rises by one for a real change, so comparing it with an earlier value tells
    // whether the size has changed since.
    EXPECT_EQ(screen.resolutionVersion(), before + 1);
    screen.SetResolution(676, 1500); // no change, no new version
    EXPECT_EQ(screen.resolutionVersion(), before + 1);
    // Each side is raised to at least 1, so both 0 and -4 become 1.
    screen.SetResolution(0, -4);
    EXPECT_EQ(screen.outputSize(), (PixelSize{1, 1}));
}

TEST(Screen, LetterboxFollowsTheOutputResolution) {
    Screen screen;
    screen.SetWindowSize({540, 1200});
    screen.SetResolution(540, 1200);
    EXPECT_EQ(screen.letterbox().output, (PixelSize{540, 1200}));
    EXPECT_EQ(screen.letterbox().width, 540);
}

TEST(Screen, ADisplayWithoutARateCountsAsSixtyHertz) {
    Screen screen;
    screen.SetRefreshRate({0, 1});
    EXPECT_EQ(screen.refreshRate(), (RefreshRate{60, 1}));
    // The rate is a fraction: 60000 / 1001 is about 59.94.
    screen.SetRefreshRate({60000, 1001});
    EXPECT_NEAR(screen.refreshRate().value(), 59.94, 1e-3);
}

} // namespace
} // namespace Engine
