/*
 * Checks DownsampledLevels, which takes tightly packed 8-bit pixels with their width, height and
 * channel count and returns the smaller mip levels. The full-size image is not among the results,
 * so index 0 is the first halved level. One test follows exact averages, the other the level sizes
 * and the separation of channels.
 */
#include "Engine/Render/MipChain.h"

#include <gtest/gtest.h>

using Engine::DownsampledLevels;

// The first block holds 0, 100, 0, 100 and gives 50, the second gives 200, and (50 + 200) / 2 is
// 125. The height stays at 1 while the width still halves.
TEST(MipChain, HalvesDownToOnePixelAveragingEachBlock) {
    // 4 x 2, one channel: each 2 x 2 block averages to one texel, then the two to one.
    const std::vector<std::uint8_t> pixels = {0, 100, 200, 200, 0, 100, 200, 200};
    const auto levels = DownsampledLevels(pixels, 4, 2, 1);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[0].pixels, (std::vector<std::uint8_t>{50, 200}));
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    EXPECT_EQ(levels[1].pixels, (std::vector<std::uint8_t>{125}));
}

TEST(MipChain, KeepsChannelsApartAndFollowsTheGlSizes) {
    struct Case {
        std::int32_t width, height;
        std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
    };
    // Sizes halve rounding down but not below 1: 5 x 3 becomes 2 x 1, then 1 x 1. A 1 x 1 image
    // has no further levels.
    for (const Case& c :
         {Case{1, 1, {}}, Case{5, 3, {{2, 1}, {1, 1}}}, Case{8, 1, {{4, 1}, {2, 1}, {1, 1}}}}) {
        // RGBA with a different constant per channel: every level keeps each channel's value.
        std::vector<std::uint8_t> pixels;
        for (std::int32_t i = 0; i < c.width * c.height; ++i) {
            pixels.insert(pixels.end(), {10, 20, 30, 255});
        }
        const auto levels = DownsampledLevels(pixels, c.width, c.height, 4);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(std::make_pair(levels[i].width, levels[i].height), c.sizes[i]);
            ASSERT_EQ(levels[i].pixels.size(),
                      static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
            EXPECT_EQ(levels[i].pixels[0], 10);
            EXPECT_EQ(levels[i].pixels[1], 20);
            EXPECT_EQ(levels[i].pixels[2], 30);
            EXPECT_EQ(levels[i].pixels[3], 255);
        }
    }
    EXPECT_TRUE(DownsampledLevels(std::vector<std::uint8_t>(3), 2, 2, 1).empty()) << "too few bytes";
}
