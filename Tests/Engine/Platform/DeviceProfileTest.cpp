/*
 * Checks how device and window sizes are read from text, and how large a desktop window is chosen
 * for a picture. Accepted text is compared with a whole value, while malformed text must give an
 * empty optional rather than a partly filled result. The window fit is run from a table of
 * picture, desktop and expected sizes.
 */
#include "Engine/Platform/DeviceProfile.h"

#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

TEST(DeviceProfile, DefaultIsAPortraitPhone) {
    const DeviceProfile profile;
    EXPECT_EQ(profile.screen, (PixelSize{1080, 2400}));
    EXPECT_FLOAT_EQ(profile.dpi, 400.0f);
}

TEST(DeviceProfile, ParsesSizeAndDensity) {
    EXPECT_EQ(ParseDeviceProfile("1080x2400@400"), (DeviceProfile{{1080, 2400}, 400.0f}));
    EXPECT_EQ(ParseDeviceProfile("2400X1080@420.5"), (DeviceProfile{{2400, 1080}, 420.5f}));
}

TEST(DeviceProfile, RejectsMalformedText) {
    // In "1080x2400@4OO" the density ends in two letters O, so it shows, like "400dpi", that a
    // number must use up all of its text.
    for (const std::string text :
         {"", "1080x2400", "x2400@400", "1080x@400", "1080x2400@", "0x2400@400", "1080x2400@0",
          "1080x2400@-3", "-1080x2400@400", "1080x2400@4OO", "1080x2400@400dpi", "1080 x 2400@400",
          "1080x2400x3@400", "1080*2400@400"}) {
        EXPECT_FALSE(ParseDeviceProfile(text).has_value()) << text;
    }
}

TEST(DeviceProfile, ParsesWindowSizes) {
    EXPECT_EQ(ParsePixelSize("540x1200"), (PixelSize{540, 1200}));
    for (const std::string text :
         {"540", "540x", "x1200", "0x1200", "540x1200@2", "540x-1", "99999999999x2"}) {
        EXPECT_FALSE(ParsePixelSize(text).has_value()) << text;
    }
}

TEST(DeviceProfile, WindowFitsTheDesktopKeepingTheAspect) {
    struct Case {
        PixelSize picture;
        PixelSize desktop;
        PixelSize expected;
    };
    for (const Case& c : {
             // Fractions are dropped, not rounded: 1080 * 972 / 2400 = 437.4 gives 437, and 1080 *
             // 1728 / 2400 = 777.6 gives 777.
             Case{{1080, 2400}, {1920, 1080}, {437, 972}},  // height bound: 0.9 x 1080
             Case{{2400, 1080}, {1920, 1080}, {1728, 777}}, // width bound: 0.9 x 1920
             Case{{300, 600}, {1920, 1080}, {300, 600}},    // never enlarged
             Case{{1080, 2400}, {10, 10}, {4, 9}},
             Case{{1080, 2400}, {0, 0}, {1, 1}}, // no desktop: still a window
         }) {
        EXPECT_EQ(FitWindowToDesktop(c.picture, c.desktop), c.expected)
            << c.picture.width << "x" << c.picture.height << " in " << c.desktop.width << "x"
            << c.desktop.height;
    }
}

} // namespace
} // namespace Engine
