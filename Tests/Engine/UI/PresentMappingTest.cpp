#include "Engine/Platform/Letterbox.h"
#include "Engine/Render/Renderer.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Pointer positions are mapped through the platform's letterbox and the picture is presented through
// the renderer's: they must place the picture on the same window pixels, or presses land beside
// what is drawn.
TEST(PresentMapping, PointerLetterboxMatchesWhereTheRendererPresents) {
    const std::vector<std::pair<PixelSize, PixelSize>> cases{
        {{1080, 2400}, {540, 1200}}, {{1080, 2400}, {741, 1200}}, {{1080, 2400}, {540, 1301}},
        {{676, 1500}, {333, 1000}},  {{480, 1068}, {1920, 1080}}, {{100, 100}, {100, 101}},
        {{7, 3}, {1000, 1000}},
    };
    for (const auto& [output, window] : cases) {
        const Letterbox box = ComputeLetterbox(output, window);
        const PresentRect rect =
            FitOutputToWindow({output.width, output.height}, {window.width, window.height});
        SCOPED_TRACE(testing::Message() << output.width << "x" << output.height << " in " << window.width
                                        << "x" << window.height);
        EXPECT_EQ(box.x, rect.x);
        EXPECT_EQ(box.bottomY(), rect.y);
        EXPECT_EQ(box.width, rect.width);
        EXPECT_EQ(box.height, rect.height);
    }
}

} // namespace
} // namespace Engine
