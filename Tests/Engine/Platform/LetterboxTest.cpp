#include "Engine/Platform/Letterbox.h"

#include "Tests/Support/ExpectNear.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using TestSupport::ExpectNear;

constexpr float kTolerance = 1e-3f; // output pixels

TEST(Letterbox, SameAspectFillsTheWindow) {
    const Letterbox box = ComputeLetterbox({1080, 2400}, {540, 1200});
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 540);
    EXPECT_EQ(box.height, 1200);
    // The window's top-left corner is the picture's top-left: x 0, y = height (bottom-left origin).
    ExpectNear(box.WindowToOutput({0.0f, 0.0f}), {0.0f, 2400.0f}, kTolerance);
    ExpectNear(box.WindowToOutput({540.0f, 1200.0f}), {1080.0f, 0.0f}, kTolerance);
    // The centre of window pixel (10, 20) is two output pixels per window pixel away from the corner.
    ExpectNear(box.WindowToOutput({10.5f, 20.5f}), {21.0f, 2400.0f - 41.0f}, kTolerance);
}

TEST(Letterbox, WideWindowGetsBarsLeftAndRight) {
    const Letterbox box = ComputeLetterbox({1080, 2400}, {1000, 1200});
    EXPECT_EQ(box.width, 540);
    EXPECT_EQ(box.height, 1200);
    EXPECT_EQ(box.x, 230);
    EXPECT_EQ(box.y, 0);
    ExpectNear(box.WindowToOutput({230.0f, 1200.0f}), {0.0f, 0.0f}, kTolerance);
    // A point on the left bar lies left of the picture.
    EXPECT_LT(box.WindowToOutput({100.0f, 600.0f}).x, 0.0f);
    EXPECT_GE(box.WindowToOutput({800.0f, 600.0f}).x, 1080.0f);
}

TEST(Letterbox, TallWindowGetsBarsTopAndBottom) {
    const Letterbox box = ComputeLetterbox({1000, 1000}, {400, 600});
    EXPECT_EQ(box.width, 400);
    EXPECT_EQ(box.height, 400);
    EXPECT_EQ(box.y, 100);
    EXPECT_EQ(box.bottomY(), 100);
    ExpectNear(box.WindowToOutput({200.0f, 300.0f}), {500.0f, 500.0f}, kTolerance);
    EXPECT_GT(box.WindowToOutput({200.0f, 50.0f}).y, 1000.0f); // top bar is above the picture
    EXPECT_LT(box.WindowToOutput({200.0f, 550.0f}).y, 0.0f);
}

TEST(Letterbox, OddLeftoverPixelGoesToTheTopBar) {
    const Letterbox box = ComputeLetterbox({100, 100}, {100, 101});
    EXPECT_EQ(box.y, 1);
    EXPECT_EQ(box.bottomY(), 0);
    EXPECT_EQ(ComputeLetterbox({100, 100}, {103, 100}).x, 1);
}

TEST(Letterbox, OutputToWindowInvertsTheMapping) {
    const Letterbox box = ComputeLetterbox({676, 1500}, {333, 1000});
    for (const glm::vec2 point :
         {glm::vec2(0.0f, 0.0f), glm::vec2(12.25f, 700.5f), glm::vec2(675.0f, 1499.0f)}) {
        ExpectNear(box.WindowToOutput(box.OutputToWindow(point)), point, kTolerance);
    }
}

TEST(Letterbox, EmptySizesGiveAnEmptyBox) {
    const Letterbox box = ComputeLetterbox({1080, 2400}, {0, 0});
    EXPECT_EQ(box.width, 0);
    ExpectNear(box.WindowToOutput({5.0f, 5.0f}), {0.0f, 0.0f}, kTolerance);
}

} // namespace
} // namespace Engine
