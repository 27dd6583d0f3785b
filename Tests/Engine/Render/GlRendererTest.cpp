/*
 * Renders small scenes offscreen and checks the pixels read back, the frame statistics and the GL
 * texture state. The fixture joins a scene, a renderer and a pipeline asset, and a test changes
 * the asset's settings between renders to compare the results. World positions reach pixels
 * through the main camera's projection, and one test runs the opposite way, from pixels to rays.
 * Two tests skip the frame and drive GlResourceCache directly on the same context. Picture rows
 * run bottom up throughout, except in the PNG file.
 */
#include "Engine/Render/Gl/GlRenderer.h"

#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Gl/GlResourceCache.h"
#include "Engine/Render/RenderPipeline.h"
#include "RenderTestScene.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/TempDirectory.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stb_image.h>
#include <vector>

namespace Engine {
namespace {

// One GL context serves all tests of a suite, while scene, renderer and asset are new for each
// test. The context is reset only after the suite's last test, so a renderer is still destroyed
// while its context exists. The derived parameterised suites each create and reset the shared
// static pointer in their turn.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { context_ = std::make_unique<TestSupport::OffscreenGlContext>(); }
    static void TearDownTestSuite() { context_.reset(); }

    void SetUp() override {
        // The renderer is built only after this check, since it needs a working context. A fatal
        // failure here also keeps the test body from running.
        ASSERT_TRUE(context_->ok()) << context_->error();
        renderer = std::make_unique<GlRenderer>();
        asset = std::make_shared<RenderPipelineAsset>();
        asset->shadowDistance = 50.0f;
        // The pipeline is given the same asset the fixture holds, which is how a setting changed
        // in a test reaches the next Render.
        scene.AddService(std::make_unique<RenderPipeline>(asset));
    }

    FramePixels Render(glm::ivec2 size) {
        renderer->RenderFrame(scene, size);
        return renderer->ReadPixels();
    }

    // The camera projects with the scene's current output size, so the frame must have been
    // rendered at that size. Truncation picks the pixel that contains the projected point. Nothing
    // checks that the point is visible: if another surface covers it, that surface's colour comes
    // back.
    Color PixelAt(const FramePixels& frame, const glm::vec3& world) {
        const glm::vec3 screen = Camera::main(scene)->WorldToScreenPoint(world);
        return frame.At(static_cast<std::int32_t>(screen.x), static_cast<std::int32_t>(screen.y));
    }

    static inline std::unique_ptr<TestSupport::OffscreenGlContext> context_;
    Scene scene;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<RenderPipelineAsset> asset;
};

// The mean position of pixels whose red channel is lit (the test shapes are unlit red on black).
glm::vec2 RedCentroid(const FramePixels& frame, int* count = nullptr) {
    glm::dvec2 sum(0.0);
    int found = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.At(x, y).r > 0.5f) {
                // Counting pixel centres keeps positions comparable between sizes. Pixel 3 of a
                // half-size picture has its centre at 3.5, which doubles to 7, just the middle of
                // full-size pixels 6 and 7 with centres 6.5 and 7.5.
                sum += glm::dvec2(x + 0.5, y + 0.5);
                ++found;
            }
        }
    }
    if (count != nullptr) {
        *count = found;
    }
    // With no lit pixel the result is (-1, -1), which lies outside any picture, and the division
    // by zero is avoided.
    return found > 0 ? glm::vec2(sum / static_cast<double>(found)) : glm::vec2(-1.0f);
}

class ShadowTest : public GlRendererTest, public ::testing::WithParamInterface<int> {};

// The parameter is the cascade count, and the same expectations hold for each. Two points on the
// ground are compared within one frame, then the shadowed one is measured again without shadows
// and must reach the brightness of the open one. That second render proves the darkness came from
// the shadow and not from the point's position.
TEST_P(ShadowTest, LitBoxCastsItsShadowWhereTheLightPointsAndNoneWithShadowsOff) {
    asset->shadowCascadeCount = GetParam();
    RenderTest::ShadowScene shadowScene(scene);
    const FramePixels shadowed = Render({256, 256});
    EXPECT_EQ(renderer->lastFrameStats().shadowCascades, GetParam());
    const float inShadow = RenderTest::Luma(PixelAt(shadowed, shadowScene.shadowPoint));
    const float open = RenderTest::Luma(PixelAt(shadowed, shadowScene.litPoint));
    EXPECT_GT(open, 0.85f) << "open ground faces the light";
    EXPECT_LT(inShadow, 0.5f * open) << "shadow " << inShadow << " vs lit " << open;

    shadowScene.light->SetShadows(false);
    const FramePixels unshadowed = Render({256, 256});
    EXPECT_EQ(renderer->lastFrameStats().shadowCascades, 0);
    EXPECT_NEAR(RenderTest::Luma(PixelAt(unshadowed, shadowScene.shadowPoint)), open, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cascades, ShadowTest, ::testing::Values(1, 2),
                         [](const auto& param) { return std::to_string(param.param) + "Cascades"; });

TEST_F(GlRendererTest, MultisamplingBlendsEdgesThatSingleSamplingLeavesHard) {
    // The cube is turned about the viewing axis, so its outline crosses the pixel grid at a slant
    // and leaves many pixels partly covered. An upright cube could line up with the grid and show
    // no blended edge.
    RenderTest::AddCamera(scene, {0, 0, -3}, {0, 0, 0});
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0, 0, 0}, glm::vec3(1.0f), {Color(1.0f), true},
                         glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    // Edge pixels and how many different in-between shades they take.
    struct Edges {
        int pixels = 0;
        std::set<int> shades;
    };
    const auto edges = [&](int samples) {
        asset->msaaSampleCount = samples;
        const FramePixels frame = Render({128, 128});
        Edges found;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const float red = frame.At(x, y).r;
                if (red > 0.1f && red < 0.9f) {
                    ++found.pixels;
                    // Rounding to eighths keeps tiny differences from counting as separate shades.
                    // Quarter steps stay apart: 0.25, 0.5 and 0.75 become 2, 4 and 6, the three
                    // shades expected of four samples.
                    found.shades.insert(static_cast<int>(std::lround(red * 8.0f)));
                }
            }
        }
        return found;
    };
    // With one sample a pixel is either covered or not, so white on black leaves nothing in
    // between.
    EXPECT_EQ(edges(1).pixels, 0);
    const Edges two = edges(2);
    const Edges four = edges(4);
    EXPECT_GT(two.pixels, 50);
    EXPECT_GT(four.pixels, 50);
    // Four samples give quarter steps. (llvmpipe runs two samples as four, so two is not held to
    // fewer shades.)
    EXPECT_GE(four.shades.size(), 3u);
}

TEST_F(GlRendererTest, HalfOutputResolutionGivesAHalfSizePictureOfTheSameView) {
    RenderTest::AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0.8f, 0.4f, 0}, glm::vec3(1.0f),
                         {Color(1, 0, 0, 1), true});
    const FramePixels full = Render({160, 240});
    const FramePixels half = Render({80, 120});
    EXPECT_EQ(half.width, 80);
    EXPECT_EQ(half.height, 120);
    int fullCount = 0;
    int halfCount = 0;
    const glm::vec2 fullCentre = RedCentroid(full, &fullCount);
    const glm::vec2 halfCentre = RedCentroid(half, &halfCount);
    EXPECT_GT(fullCount, 500);
    // Halving both sides leaves a quarter of the pixels, hence the factor 4. The 10 percent margin
    // allows for pixels along the outline that fall in or out at the coarser size.
    EXPECT_NEAR(static_cast<float>(halfCount) * 4.0f, static_cast<float>(fullCount), 0.1f * fullCount);
    EXPECT_NEAR(halfCentre.x * 2.0f, fullCentre.x, 1.0f);
    EXPECT_NEAR(halfCentre.y * 2.0f, fullCentre.y, 1.0f);

    // A lower render scale keeps the output size and only the 3D pass shrinks.
    asset->renderScale = 0.5f;
    const FramePixels scaled = Render({160, 240});
    EXPECT_EQ(scaled.width, 160);
    EXPECT_EQ(renderer->lastFrameStats().sceneSize, glm::ivec2(80, 120));
    const glm::vec2 scaledCentre = RedCentroid(scaled);
    EXPECT_NEAR(scaledCentre.x, fullCentre.x, 1.0f);
    EXPECT_NEAR(scaledCentre.y, fullCentre.y, 1.0f);
}

TEST_F(GlRendererTest, AWindowShowingTheOutputSmallerGetsThePictureAtTheSizeItShows) {
    RenderTest::AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0.8f, 0.4f, 0}, glm::vec3(1.0f),
                         {Color(1, 0, 0, 1), true});
    // Rendered before a window size is set, so this picture has the full output size and serves as
    // the reference.
    const FramePixels full = Render({160, 240});
    renderer->SetWindowSize(glm::ivec2(100, 120));                         // shows the output at 80 x 120
    renderer->overlay().AddRect({{0, 200}, {40, 240}}, Color(0, 1, 0, 1)); // output pixels, top left
    const FramePixels shown = Render({160, 240});
    EXPECT_EQ(renderer->outputSize(), glm::ivec2(160, 240));
    // The tighter side decides the scale: 100 / 160 is 0.625 and 120 / 240 is 0.5, so the picture
    // shrinks by 0.5 to 80 x 120. The size checks are fatal because the fixed pixel positions
    // below depend on them.
    ASSERT_EQ(shown.width, 80);
    ASSERT_EQ(shown.height, 120);
    const glm::vec2 fullCentre = RedCentroid(full);
    const glm::vec2 shownCentre = RedCentroid(shown);
    EXPECT_NEAR(shownCentre.x * 2.0f, fullCentre.x, 1.5f);
    EXPECT_NEAR(shownCentre.y * 2.0f, fullCentre.y, 1.5f);
    // At half scale the 40 x 40 rectangle covers x 0 to 20 and y 100 to 120, so (5, 115) lies
    // inside it and (30, 115) beside it.
    EXPECT_EQ(shown.At(5, 115), Color(0, 1, 0, 1)) << "the overlay covers the same part of the picture";
    EXPECT_LT(shown.At(30, 115).g, 0.5f);

    renderer->SetWindowSize(glm::ivec2(400, 400));
    EXPECT_EQ(Render({160, 240}).width, 160) << "a window that shows more gets the output's size";
}

// Ray against the box [-0.5, 0.5]^3 under `localToWorld` (slab test in the box's own space).
bool RayHitsBox(const Ray& ray, const glm::mat4& localToWorld) {
    const glm::mat4 toLocal = glm::inverse(localToWorld);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // A w of 0 leaves the translation out, as a direction has no position. The result is
    // deliberately not normalised again: all three axes share the same ray parameter, and only its
    // order matters.
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // Starting at 0 rather than at minus infinity rules out a box that lies wholly behind the
    // ray's origin.
    float enter = 0.0f;
    float leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, and dividing would give
        // infinities or NaN. It misses if it starts outside the slab; otherwise this axis sets no
        // limit.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (std::abs(origin[axis]) > 0.5f) {
                return false;
            }
            continue;
        }
        float a = (-0.5f - origin[axis]) / direction[axis];
        float b = (0.5f - origin[axis]) / direction[axis];
        // A negative direction meets the far face value first. From origin 2 with direction -1, a
        // is 2.5 and b is 1.5, so they are swapped to enter at 1.5 and leave at 2.5.
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    // The ray is inside the box only where all three intervals overlap. Equality counts as a hit,
    // so a ray that just touches an edge is accepted.
    return enter <= leave;
}

class ScreenRayTest : public GlRendererTest, public ::testing::WithParamInterface<float> {};

// Compares two independent routes to the same answer: what the renderer drew at a pixel, and
// whether the camera's ray through that pixel meets the box mathematically. The parameter is the
// render scale, so the rays must still fit when the 3D pass runs at another resolution than the
// output.
TEST_P(ScreenRayTest, RayThroughAPixelShowingTheBoxHitsTheBox) {
    asset->renderScale = GetParam();
    Camera& camera = RenderTest::AddCamera(scene, {0, 1, -3}, {0.5f, 0.5f, 2});
    MeshRenderer& box =
        RenderTest::AddShape(scene, PrimitiveType::Cube, {1, 0.5f, 4}, {1, 2, 1}, {Color(1, 0, 0, 1), true},
                             glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 1, 0))));
    const FramePixels frame = Render({200, 300});
    const glm::mat4 boxMatrix = box.transform().localToWorldMatrix();
    // Looks at a pixel and its four neighbours. Next to the outline, blending or scaling mixes
    // colours and the ray could fall on either side, so only pixels with uniform surroundings are
    // judged. This is also why the loops below stay one pixel away from the border.
    const auto all = [&](int x, int y, auto predicate) {
        return predicate(frame.At(x, y)) && predicate(frame.At(x + 1, y)) && predicate(frame.At(x - 1, y)) &&
               predicate(frame.At(x, y + 1)) && predicate(frame.At(x, y - 1));
    };
    int inside = 0;
    int outside = 0;
    for (int y = 1; y + 1 < frame.height; ++y) {
        for (int x = 1; x + 1 < frame.width; ++x) {
            // Adding 0.5 aims at the pixel's centre rather than its lower left corner.
            const Ray ray = camera.ScreenPointToRay({x + 0.5f, y + 0.5f});
            if (all(x, y, [](const Color& c) { return c.r > 0.99f; })) {
                ++inside;
                ASSERT_TRUE(RayHitsBox(ray, boxMatrix)) << "pixel " << x << "," << y;
            } else if (all(x, y, [](const Color& c) { return c.r < 0.01f; })) {
                ++outside;
                ASSERT_FALSE(RayHitsBox(ray, boxMatrix)) << "pixel " << x << "," << y;
            }
        }
    }
    // Pixels that are neither clearly red nor clearly black are skipped, so without these minimum
    // counts the test could pass having compared hardly anything.
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

// At 0.625 the 200 x 300 output comes to 125 x 187.5, so the height has no exact whole-pixel match
// and the scaled picture is tested at an uneven ratio.
INSTANTIATE_TEST_SUITE_P(RenderScales, ScreenRayTest, ::testing::Values(1.0f, 0.625f),
                         [](const auto& param) { return param.param == 1.0f ? "Full" : "Scaled"; });

TEST_F(GlRendererTest, TransparentSurfacesBlendBackToFrontOverTheOpaqueCopy) {
    asset->supportsCameraOpaqueTexture = true;
    RenderTest::AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    RenderTest::AddShape(scene, PrimitiveType::Quad, {0, 0, 5}, glm::vec3(20.0f), {Color(1, 0, 0, 1), true});
    // Submitted near first: only sorting puts green (further) under blue.
    RenderTest::AddShape(scene, PrimitiveType::Quad, {0, 0, 3}, glm::vec3(4.0f),
                         {Color(0, 0, 1, 0.5f), true, true});
    RenderTest::AddShape(scene, PrimitiveType::Quad, {0, 0, 4}, glm::vec3(4.0f),
                         {Color(0, 1, 0, 0.5f), true, true});
    const FramePixels frame = Render({64, 64});
    const Color centre = frame.At(32, 32);
    // Red under half green gives (0.5, 0.5, 0), and half blue over that gives (0.25, 0.25, 0.5).
    // Drawn in submission order, the result would be (0.25, 0.5, 0.25) instead, so green and blue
    // reveal the sorting.
    EXPECT_NEAR(centre.r, 0.25f, 0.02f);
    EXPECT_NEAR(centre.g, 0.25f, 0.02f);
    EXPECT_NEAR(centre.b, 0.5f, 0.02f);
    EXPECT_EQ(frame.At(1, 1), Color(1, 0, 0, 1)) << "outside the quads only the opaque one shows";
    EXPECT_EQ(renderer->lastFrameStats().transparentDraws, 2);

    const FramePixels opaque = renderer->ReadOpaqueTexture();
    ASSERT_EQ(opaque.width, 64);
    EXPECT_EQ(opaque.At(32, 32), Color(1, 0, 0, 1)) << "the copy is taken before transparent surfaces";
    asset->supportsCameraOpaqueTexture = false;
    Render({64, 64});
    // The texture is dropped by the next frame after the setting changes, not by the setting
    // itself, so the render above has to come first.
    EXPECT_EQ(renderer->opaqueTexture(), 0u);
}

TEST_F(GlRendererTest, OverlayDrawsInSubmissionOrderWithColourAndCoverageTextures) {
    RenderTest::AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    OverlayBatch& overlay = renderer->overlay();
    overlay.AddRect({{0, 0}, {40, 20}}, Color(1, 0, 0, 1));
    overlay.AddRect({{20, 0}, {40, 20}}, Color(0, 1, 0, 0.5f)); // over the right half of the red one
    auto glyphs = std::make_shared<Texture2D>(2, 1, TextureFormat::Alpha8, std::vector<std::uint8_t>{255, 0});
    // Nearest filtering keeps the border between the two texels sharp: the left 20 pixels of the
    // rectangle take coverage 255 and the right 20 take 0.
    glyphs->SetSmooth(false);
    overlay.AddRect({{0, 40}, {40, 60}}, Color(1, 1, 1, 1), glyphs);
    const FramePixels frame = Render({64, 64});
    EXPECT_EQ(frame.At(5, 5), Color(1, 0, 0, 1));
    EXPECT_NEAR(frame.At(30, 5).r, 0.5f, 0.01f);
    EXPECT_NEAR(frame.At(30, 5).g, 0.5f, 0.01f);
    EXPECT_EQ(frame.At(5, 50), Color(1, 1, 1, 1)) << "covered half of the glyph texture";
    EXPECT_EQ(frame.At(35, 50), Color(0, 0, 0, 1)) << "uncovered half shows the background";
    EXPECT_EQ(renderer->lastFrameStats().overlayQuads, 3);
    // Nothing is added between the two frames, so any quad counted here would be left over from
    // the first.
    Render({64, 64});
    EXPECT_EQ(renderer->lastFrameStats().overlayQuads, 0) << "each frame starts with an empty overlay";
}

TEST_F(GlRendererTest, ScreenshotPngHasTheTopOfThePictureFirstAndPresentLetterboxes) {
    RenderTest::AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    renderer->overlay().AddRect({{0, 54}, {32, 64}}, Color(1, 0, 0, 1)); // the top ten rows
    renderer->overlay().AddRect({{0, 0}, {32, 54}}, Color(0, 0, 1, 1));
    const FramePixels frame = Render({32, 64});
    EXPECT_EQ(frame.At(0, 63), Color(1, 0, 0, 1)) << "read-back rows run bottom up";

    const auto path = std::filesystem::temp_directory_path() / "tarnwick_render_screenshot.png";
    ASSERT_TRUE(renderer->WriteScreenshotPng(path));
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image's flip setting outlives a single load. Clearing it for this thread makes png[0]
    // belong to the first row stored in the file, whatever was set earlier.
    stbi_set_flip_vertically_on_load_thread(0);
    // Asking for 4 channels fixes the layout to RGBA, so index 0 is the red and index 2 the blue
    // of the first pixel.
    unsigned char* png = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(png[0], 255) << "first PNG row is the top";
    EXPECT_EQ(png[2], 0);
    stbi_image_free(png);
    std::filesystem::remove(path);

    // The 64 x 64 window shows the 32 x 64 picture in its middle half, black bars beside it.
    renderer->PresentTo({64, 64});
    unsigned char pixel[4] = {};
    // Framebuffer 0 is the window's own, where the presented picture ends up. The picture spans x
    // 16 to 48, so x = 5 reads the left bar and x = 32 the picture, at a height where it is blue.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(5, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0);
    glReadPixels(32, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[2], 255);
}

TEST_F(GlRendererTest, TextureCacheMakesSmallerLevelsOnlyOnceADrawMinifiesThroughThem) {
    GlResourceCache cache;
    const auto image = [](std::size_t size) { return std::vector<std::uint8_t>(size * size * 4, 200); };
    Texture2D smooth(8, 8, TextureFormat::Rgba8, image(8));
    Texture2D crisp(8, 8, TextureFormat::Rgba8, image(8));
    crisp.SetSmooth(false);
    // The width of a level of a texture (0: the level is not there) and its minifying filter.
    const auto levelWidth = [](GLuint texture, int level) {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL reports a width of 0 for a level that was never defined, which is how a missing level
        // is recognised.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    };
    const auto minify = [](GLuint texture) {
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    };
    using Levels = GlResourceCache::Levels;

    const GLuint name = cache.Texture(smooth, Levels::FullSizeOnly);
    EXPECT_EQ(levelWidth(name, 1), 0) << "the overlay alone needs the full size only";
    EXPECT_EQ(minify(name), GL_LINEAR) << "complete without the levels it lacks";
    // The levels are added under the same GL name, so a name obtained earlier stays usable. From 8
    // pixels the widths go 8, 4, 2, 1, which makes level 3 the last.
    EXPECT_EQ(cache.Texture(smooth, Levels::Mipmapped), name);
    EXPECT_EQ(levelWidth(name, 1), 4);
    EXPECT_EQ(levelWidth(name, 3), 1);
    EXPECT_EQ(minify(name), GL_LINEAR_MIPMAP_LINEAR);
    // Changed pixels force another upload on the next request. That request asks for the full size
    // only, yet must not take away the levels granted before.
    smooth.SetPixels(image(8));
    cache.Texture(smooth, Levels::FullSizeOnly);
    EXPECT_EQ(levelWidth(name, 1), 4) << "new pixels keep the levels a surface asked for";

    const GLuint crispName = cache.Texture(crisp, Levels::Mipmapped);
    EXPECT_EQ(levelWidth(crispName, 1), 0) << "nearest filtering never reads smaller levels";
    EXPECT_EQ(minify(crispName), GL_NEAREST);
}

TEST_F(GlRendererTest, AnImageFileGivesUpItsPixelsOnceUploadedAndDecodesThemForEachLaterUpload) {
    TestSupport::TempDirectory folder;
    // Four different pixels reveal swapped rows, columns or channels, and the alpha of 128 shows
    // that transparency survives the file and the upload unchanged.
    FramePixels picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    ASSERT_TRUE(WritePng(picture, folder.path() / "four.png"));
    const auto texture = LoadTexture2D(folder.path() / "four.png");
    ASSERT_NE(texture, nullptr);
    // The caller must pass the exact byte size, because glGetTexImage writes a whole level without
    // knowing the buffer's length. At 4 bytes a pixel, the 2 x 2 level takes 16 and the 1 x 1
    // level takes 4.
    const auto level = [](GLuint name, int index, std::size_t bytes) {
        std::vector<std::uint8_t> rgba(bytes);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    using Levels = GlResourceCache::Levels;

    GlResourceCache cache;
    const GLuint name = cache.Texture(*texture, Levels::FullSizeOnly);
    EXPECT_FALSE(texture->decoded()) << "the GL copy is the one kept";
    EXPECT_EQ(level(name, 0, 16), picture.rgba);
    // A surface's first draw re-uploads with smaller levels, and a new context's cache from scratch.
    cache.Texture(*texture, Levels::Mipmapped);
    EXPECT_EQ(level(name, 0, 16), picture.rgba);
    EXPECT_NE(level(name, 1, 4), std::vector<std::uint8_t>(4, 0)) << "the level comes from decoded pixels";
    // This second cache holds no entry for the texture, so it must upload although the decoded
    // pixels are already gone. The image file therefore has to exist until here, which the
    // folder's lifetime ensures.
    GlResourceCache fresh;
    EXPECT_EQ(level(fresh.Texture(*texture), 0, 16), picture.rgba);
    EXPECT_FALSE(texture->decoded());
}

// Alpha is left out of the comparison, so a mismatch there goes unnoticed.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(GlRendererTest, EnvironmentPaintsTheSkyBehindEverythingAndFogsDistantSurfacesIntoIt) {
    RenderTest::AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    EnvironmentView look;
    look.zenith = Color(0.1f, 0.2f, 0.9f, 1);
    look.horizon = Color(0.9f, 0.8f, 0.6f, 1);
    look.ground = Color(0.3f, 0.3f, 0.3f, 1);
    look.fogStart = 20.0f;
    look.fogEnd = 60.0f;
    scene.CreateGameObject("Environment").AddComponent<Environment>().SetView(look);
    const RenderTest::ShapeLook red{Color(1, 0, 0, 1), true};
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0, -1.2f, 5}, glm::vec3(0.5f), red);
    // The cube is 20 deep around z = 90, so its front face lies at 80, beyond the fog's end at 60.
    // The small cubes show their faces at 4.75, well before the fog starts at 20, and keep their
    // own colours.
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0, 0, 90}, glm::vec3(20.0f), red);
    RenderTest::AddShape(scene, PrimitiveType::Cube, {1.2f, 1.2f, 5}, glm::vec3(0.5f),
                         {Color(0, 1, 0, 1), true, true});

    const FramePixels frame = Render({128, 128});
    ExpectColorNear(frame.At(2, 64), look.horizon, 0.05f);
    const Color top = frame.At(64, 126);
    EXPECT_GT(top.b, top.r) << "the sky turns towards the zenith colour upwards";
    ExpectColorNear(frame.At(64, 1), look.ground, 0.04f);
    ExpectColorNear(PixelAt(frame, {0, -1.2f, 4.75f}), Color(1, 0, 0, 1), 0.02f);
    {
        SCOPED_TRACE("transparent surfaces still draw over the sky");
        ExpectColorNear(PixelAt(frame, {1.2f, 1.2f, 4.75f}), Color(0, 1, 0, 1), 0.02f);
    }
    SCOPED_TRACE("beyond the fog's end a surface is the sky beside it");
    const glm::vec3 far = Camera::main(scene)->WorldToScreenPoint({0, 0, 80});
    // The sky's colour changes with height, so the comparison pixel is taken from the same row,
    // near the left border where the cube does not reach.
    ExpectColorNear(PixelAt(frame, {0, 0, 80}), frame.At(2, static_cast<int>(far.y)), 0.02f);
}

// The sky is painted just in front of the far plane: a surface almost as far away still hides it.
TEST_F(GlRendererTest, SkyStaysBehindASurfaceNearTheFarPlane) {
    Camera& camera = RenderTest::AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    camera.SetFarClipPlane(100.0f);
    EnvironmentView look; // no fog: the surface keeps its own colour
    look.zenith = look.horizon = look.ground = Color(0.0f, 0.0f, 1.0f, 1);
    look.fogStart = look.fogEnd = 0.0f;
    scene.CreateGameObject("Environment").AddComponent<Environment>().SetView(look);
    // The slab is 0.1 thick around 99.8 and so spans 99.75 to 99.85, just inside the far plane at
    // 100 and not clipped by it.
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0, 0, 99.8f}, glm::vec3(20.0f, 20.0f, 0.1f),
                         {Color(1, 0, 0, 1), true});

    const FramePixels frame = Render({64, 64});
    ExpectColorNear(frame.At(32, 32), Color(1, 0, 0, 1), 0.02f);
    ExpectColorNear(frame.At(1, 32), look.horizon, 0.05f);
}

TEST_F(GlRendererTest, SurfaceDetailPatternsLargeSurfacesFaintlyAndLeavesSmallOnesPlain) {
    RenderTest::AddCamera(scene, {0, 6, 0}, {0, 0, 0.5f});
    RenderTest::AddLight(scene, {0, -1, 0}, false);
    RenderWorld::Of(scene).SetAmbientLight(Color(0, 0, 0, 1));
    const Color grey(0.6f, 0.6f, 0.6f, 1);
    // The top of this cube of side 8 lies at y = 0 and serves as the floor. The small cube stands
    // on it with its top at y = 1, the height projected below.
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0, -4, 0}, glm::vec3(8.0f), {grey});
    RenderTest::AddShape(scene, PrimitiveType::Cube, {1.2f, 0.5f, 1.2f}, glm::vec3(1.0f), {grey});
    EnvironmentView look;
    look.fogEnd = 0.0f;
    Environment& environment = scene.CreateGameObject("Environment").AddComponent<Environment>();
    environment.SetAmbientLight(Color(0, 0, 0, 1));

    // Luma range over a strip of floor across a tile edge, away from the small box, and over the box's top.
    const auto spread = [](const FramePixels& frame, glm::ivec2 from, glm::ivec2 to) {
        // The limits start reversed so that the first pixel sets both. An empty region would
        // return -1 and pass any upper bound, so the rectangle must contain pixels.
        float low = 1.0f;
        float high = 0.0f;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const float luma = RenderTest::Luma(frame.At(x, y));
                low = std::min(low, luma);
                high = std::max(high, luma);
            }
        }
        return high - low;
    };
    const glm::vec3 boxTop = Camera::main(scene)->WorldToScreenPoint({1.2f, 1.0f, 1.2f});
    const glm::ivec2 box(static_cast<int>(boxTop.x), static_cast<int>(boxTop.y));
    for (const float detail : {0.0f, 0.3f}) {
        SCOPED_TRACE(detail);
        look.surfaceDetail = detail;
        environment.SetView(look);
        const FramePixels frame = Render({128, 128});
        const float floorSpread = spread(frame, {8, 8}, {120, 48});
        if (detail > 0.0f) {
            EXPECT_GT(floorSpread, 0.04f);
            EXPECT_LT(floorSpread, 0.35f) << "faint, not a texture";
        } else {
            // Without detail the floor must be even. This shows that the variation measured in the
            // other pass comes from the pattern and not from the lighting.
            EXPECT_LT(floorSpread, 0.01f);
        }
        EXPECT_LT(spread(frame, box - 3, box + 3), 0.01f) << "small pieces stay plain";
    }
}

} // namespace
} // namespace Engine
