/*
 * Checks how a RectLayout places an element in its parent's rectangle and how a Canvas turns a
 * screen size into a scale factor. PivotPosition says where the pivot lands in the parent,
 * LocalRect gives the rectangle around that pivot, and a UiPlacement scales and moves the one to
 * the other. Coordinates start at the bottom left with y growing upwards.
 */
#include "Engine/UI/RectLayout.h"

#include "Engine/UI/Canvas.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectRect(const UiRect& rect, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-4f);
    EXPECT_NEAR(rect.min.y, min.y, 1e-4f);
    EXPECT_NEAR(rect.max.x, max.x, 1e-4f);
    EXPECT_NEAR(rect.max.y, max.y, 1e-4f);
}

// The element's rectangle in its parent's coordinates.
UiRect InParent(const RectLayout& layout, const UiRect& parent, glm::vec2 scale = glm::vec2(1.0f)) {
    // The local rectangle has its pivot at the origin, so scaling it before moving it leaves the
    // pivot where it was.
    return UiPlacement{layout.PivotPosition(parent), scale}.Apply(layout.LocalRect(parent));
}

TEST(RectLayout, AnchorsPinOrStretchAndThePivotPlacesTheElement) {
    const UiRect parent{{0.0f, 0.0f}, {1080.0f, 2400.0f}};
    struct Case {
        const char* what;
        RectLayout layout;
        glm::vec2 min;
        glm::vec2 max;
    };
    // The braces hold the lower anchor, upper anchor, offset, size and pivot. Size is added to the
    // span between the anchors: the inset case is 1080 - 40 = 1040 wide around 540, so x runs from
    // 20 to 1060. The strip's anchors have no height between them, so it is 200 high around y =
    // 100.
    for (const Case& c : {
             Case{"centred 100 x 100", RectLayout{}, {490.0f, 1150.0f}, {590.0f, 1250.0f}},
             Case{"pinned bottom-left, pivot bottom-left",
                  RectLayout{{0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 20.0f}, {200.0f, 50.0f}, {0.0f, 0.0f}},
                  {10.0f, 20.0f},
                  {210.0f, 70.0f}},
             Case{"pinned top-right, pivot top-right",
                  RectLayout{{1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, -10.0f}, {100.0f, 40.0f}, {1.0f, 1.0f}},
                  {970.0f, 2350.0f},
                  {1070.0f, 2390.0f}},
             Case{"stretched to fill",
                  RectLayout{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}},
                  {0.0f, 0.0f},
                  {1080.0f, 2400.0f}},
             Case{"stretched with a 20 inset",
                  RectLayout{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-40.0f, -40.0f}, {0.5f, 0.5f}},
                  {20.0f, 20.0f},
                  {1060.0f, 2380.0f}},
             Case{"a bottom strip",
                  RectLayout{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 100.0f}, {0.0f, 200.0f}, {0.5f, 0.5f}},
                  {0.0f, 0.0f},
                  {1080.0f, 200.0f}},
         }) {
        SCOPED_TRACE(c.what);
        ExpectRect(InParent(c.layout, parent), c.min, c.max);
    }
}

TEST(RectLayout, ScaleActsAroundThePivotAndReachesChildren) {
    const UiRect parent{{0.0f, 0.0f}, {1000.0f, 1000.0f}};
    const RectLayout centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, {0.5f, 0.5f}};
    // Half of 200 x 100 is 100 x 50, still centred on (500, 500).
    ExpectRect(InParent(centred, parent, glm::vec2(0.5f)), {450.0f, 475.0f}, {550.0f, 525.0f});

    // A child filling its half-scaled parent is half-scaled too.
    const UiPlacement parentPlacement{centred.PivotPosition(parent), glm::vec2(0.5f)};
    // The child is laid out in the parent's unscaled 200 x 100 rectangle; the half scale comes in
    // once, through Then. Laying it out in the scaled rectangle would apply it twice.
    const UiRect parentLocal = centred.LocalRect(parent);
    const RectLayout fill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    const UiPlacement child = parentPlacement.Then({fill.PivotPosition(parentLocal), glm::vec2(1.0f)});
    ExpectRect(child.Apply(fill.LocalRect(parentLocal)), {450.0f, 475.0f}, {550.0f, 525.0f});
    // A zero scale collapses the element to its pivot.
    ExpectRect(InParent(centred, parent, glm::vec2(0.0f)), {500.0f, 500.0f}, {500.0f, 500.0f});
}

TEST(Canvas, ScalesFromTheReferenceResolutionByTheMatchBlend) {
    Canvas canvas; // reference 1080 x 2400
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({1080.0f, 2400.0f}), 1.0f);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({540.0f, 1200.0f}), 0.5f); // same aspect: any match
    // The default match blends both ratios evenly as a geometric mean: the root of 0.6259 times
    // 0.625, about 0.6255.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({676.0f, 1500.0f}), std::sqrt((676.0f / 1080.0f) * 0.625f));
    canvas.SetMatchWidthOrHeight(0.0f);
    // Match 0 looks at the width alone, so the shorter screen changes nothing.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({1080.0f, 1920.0f}), 1.0f);
    canvas.SetMatchWidthOrHeight(1.0f);
    // Match 1 looks at the height alone: 1920 / 2400 = 0.8. The canvas rectangle is the screen
    // divided by that factor, so 1080 / 0.8 = 1350 units wide and 2400 high.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({1080.0f, 1920.0f}), 0.8f);
    const UiRect rect = canvas.Rect({1080.0f, 1920.0f});
    EXPECT_FLOAT_EQ(rect.max.x, 1350.0f);
    EXPECT_FLOAT_EQ(rect.max.y, 2400.0f);
    canvas.SetScaleWithScreenSize(false);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({540.0f, 1200.0f}), 1.0f);
}

} // namespace
} // namespace Engine
