/*
 * Checks the colour conversion against known hues and then the palette built on it. Hue is a
 * fraction of the full circle, so 1/3 is green and 2/3 is blue; block hues advance from baseHue by
 * hueStep per block.
 */
#include "Samples/Stacker/Game/Palette.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace Stacker {
namespace {

struct HsvCase {
    float hue, saturation, value;
    float r, g, b;
};

void PrintTo(const HsvCase& c, std::ostream* out) {
    *out << "hsv(" << c.hue << ", " << c.saturation << ", " << c.value << ")";
}

class HsvTable : public testing::TestWithParam<HsvCase> {};

TEST_P(HsvTable, GivesTheOpaqueRgbColour) {
    const HsvCase& c = GetParam();
    const Engine::Color color = FromHsv(c.hue, c.saturation, c.value);
    EXPECT_NEAR(color.r, c.r, 1e-5f);
    EXPECT_NEAR(color.g, c.g, 1e-5f);
    EXPECT_NEAR(color.b, c.b, 1e-5f);
    EXPECT_EQ(color.a, 1.0f);
}

// The wrapped case: 1.25 becomes 0.25, which lies three quarters of the way from red at 0 to green
// at 1/3, so green is full and red has fallen to 0.5. With saturation 0 the hue has no effect.
INSTANTIATE_TEST_SUITE_P(Colours, HsvTable,
                         testing::Values(HsvCase{0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                                         HsvCase{1.0f / 3.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
                                         HsvCase{2.0f / 3.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
                                         HsvCase{1.25f, 1.0f, 1.0f, 0.5f, 1.0f, 0.0f}, // hue wraps
                                         HsvCase{0.4f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f}));

TEST(Palette, EveryBlockStepsRoundTheWheelAndTheSkyStaysPale) {
    Palette palette;
    palette.baseHue = 0.1f;
    EXPECT_NE(palette.Block(3), palette.Block(4));
    EXPECT_EQ(palette.Block(0), FromHsv(0.1f, palette.blockSaturation, palette.blockValue));
    EXPECT_EQ(palette.Block(25),
              FromHsv(0.1f + 25 * palette.hueStep, palette.blockSaturation, palette.blockValue));
    const Engine::Color sky = palette.Sky(7);
    // The smallest channel is tested, since a strong tint would pull at least one of them down.
    EXPECT_GT(std::min({sky.r, sky.g, sky.b}), 0.7f) << "a clear, light background";
}

} // namespace
} // namespace Stacker
