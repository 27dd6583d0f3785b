/*
 * Covers the path from a pipeline asset to the settings a frame is drawn with, along with the null
 * renderer and the arithmetic that sizes pictures for a window. The asset is shared and editable,
 * and RenderFrame takes a snapshot of it as RenderSettings, which is what DrawFrame receives.
 * RecordingRenderer keeps those snapshots so that a test can compare successive frames. Other
 * tests check clamping, loading assets from JSON and letterboxing.
 */
#include "Engine/Render/RenderPipeline.h"

#include "Engine/Render/NullRenderer.h"
#include "Engine/Storage/ContentError.h"
#include "RenderTestScene.h"

#include <fstream>
#include <optional>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// A renderer that remembers the settings each frame was drawn with.
class RecordingRenderer final : public Renderer {
public:
    std::vector<RenderSettings> frames;
    void PresentInto(const PresentRect&, glm::ivec2) override {}
    FramePixels ReadPixels() const override { return {}; }

protected:
    // Settings are copied here, so a later change to the asset cannot alter a recorded frame.
    void DrawFrame(const RenderList&, const RenderSettings& settings, glm::ivec2, FrameStats&) override {
        frames.push_back(settings);
    }
};

TEST(RenderPipelineTest, SwitchingOrEditingTheAssetTakesEffectAtTheNextFrame) {
    Scene scene;
    auto low = std::make_shared<RenderPipelineAsset>();
    low->mainLightShadowmapResolution = 1024;
    auto high = std::make_shared<RenderPipelineAsset>();
    high->mainLightShadowmapResolution = 4096;
    high->msaaSampleCount = 4;
    RenderPipeline& pipeline = scene.AddService(std::make_unique<RenderPipeline>(low));
    RecordingRenderer renderer;

    renderer.RenderFrame(scene, {100, 100});
    pipeline.SetCurrentAsset(high); // between frames: the next frame uses it
    // frameSettings describes the last frame drawn, not the current asset: it still says 1024
    // although the asset now asks for 4096.
    EXPECT_EQ(pipeline.frameSettings().shadowmapResolution, 1024)
        << "the frame already drawn keeps its snapshot";
    renderer.RenderFrame(scene, {100, 100});
    // The pipeline shares ownership of this asset, so editing it in place is enough and no second
    // SetCurrentAsset call is needed.
    high->renderScale = 0.5f;
    high->shadowCascadeCount = 2;
    renderer.RenderFrame(scene, {100, 100});

    ASSERT_EQ(renderer.frames.size(), 3u);
    EXPECT_EQ(renderer.frames[0].shadowmapResolution, 1024);
    EXPECT_EQ(renderer.frames[1].shadowmapResolution, 4096);
    EXPECT_EQ(renderer.frames[1].msaaSampleCount, 4);
    EXPECT_EQ(renderer.frames[1].renderScale, 1.0f);
    EXPECT_EQ(renderer.frames[2].renderScale, 0.5f);
    EXPECT_EQ(renderer.frames[2].shadowCascadeCount, 2);
}

// Passing null is ignored, so code that reads the current asset does not lose it.
TEST(RenderPipelineTest, NullAssetKeepsTheCurrentOne) {
    RenderPipeline pipeline;
    const auto before = pipeline.currentAsset();
    pipeline.SetCurrentAsset(nullptr);
    EXPECT_EQ(pipeline.currentAsset(), before);
}

TEST(RenderSettingsTest, OutOfRangeValuesDrawWithSafeOnes) {
    struct Case {
        std::int32_t msaa;
        std::int32_t cascades;
        float scale;
        std::int32_t expectedMsaa;
        std::int32_t expectedCascades;
        float expectedScale;
    };
    // Sample counts 1, 2 and 4 pass through, and others such as 3 or 8 fall back to 1 instead of
    // the nearest count. Cascades are clamped to 1-2 and the scale to 0.1-2, so 3 cascades become
    // 2 and a scale of 0 becomes 0.1, which keeps the drawing size above zero.
    for (const Case& c :
         {Case{1, 1, 1.0f, 1, 1, 1.0f}, Case{2, 2, 0.625f, 2, 2, 0.625f}, Case{4, 0, 0.0f, 4, 1, 0.1f},
          Case{3, 3, 5.0f, 1, 2, 2.0f}, Case{8, -1, -1.0f, 1, 1, 0.1f}}) {
        RenderPipelineAsset asset;
        asset.msaaSampleCount = c.msaa;
        asset.shadowCascadeCount = c.cascades;
        asset.renderScale = c.scale;
        const RenderSettings settings = RenderSettings::From(asset);
        EXPECT_EQ(settings.msaaSampleCount, c.expectedMsaa) << c.msaa;
        EXPECT_EQ(settings.shadowCascadeCount, c.expectedCascades) << c.cascades;
        EXPECT_EQ(settings.renderScale, c.expectedScale) << c.scale;
    }
}

// These are the shipped quality files, so a change to their shadow map sizes must be made here
// too.
TEST(RenderPipelineAssetFiles, ContentAssetsLoadAndDifferInShadowResolution) {
    const std::filesystem::path folder = std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content/Render";
    const auto low = LoadRenderPipelineAsset(folder / "Low.json");
    const auto medium = LoadRenderPipelineAsset(folder / "Medium.json");
    const auto high = LoadRenderPipelineAsset(folder / "High.json");
    EXPECT_EQ(low->mainLightShadowmapResolution, 1024);
    EXPECT_EQ(medium->mainLightShadowmapResolution, 2048);
    EXPECT_EQ(high->mainLightShadowmapResolution, 4096);
    EXPECT_EQ(high->name, "High");
}

TEST(RenderPipelineAssetFiles, MissingFieldOrFileIsAContentError) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "tarnwick_render_asset_test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(path) << R"({"name": "Broken", "mainLightShadowmapResolution": 1024})";
    try {
        LoadRenderPipelineAsset(path);
        FAIL() << "a record without all fields loaded";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("tarnwick_render_asset_test.json"), std::string::npos)
            << error.what();
    }
    // With the file gone the same path now exercises the missing-file case, which must raise the
    // same error type as the incomplete record.
    std::filesystem::remove(path);
    EXPECT_THROW(LoadRenderPipelineAsset(path), ContentError);
}

// Code without a display can use the same calls: the overlay is consumed and the output size
// reaches the render world, but there are no pixels to read and a screenshot reports failure.
TEST(NullRendererTest, KeepsTheApiWithoutDrawing) {
    Scene scene;
    RenderTest::AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    RenderTest::AddShape(scene, PrimitiveType::Cube, {0, 0, 0});
    NullRenderer renderer;
    renderer.overlay().AddRect({{0, 0}, {10, 10}}, Color(1.0f));
    renderer.RenderFrame(scene, {320, 240});
    EXPECT_TRUE(renderer.overlay().empty()) << "the overlay belongs to one frame";
    EXPECT_EQ(renderer.outputSize(), glm::ivec2(320, 240));
    EXPECT_EQ(RenderWorld::Of(scene).outputSize(), glm::ivec2(320, 240));
    EXPECT_TRUE(renderer.ReadPixels().empty());
    EXPECT_FALSE(renderer.WriteScreenshotPng(std::filesystem::temp_directory_path() / "tarnwick_null.png"));
}

// The smaller of the two scales wins and the rest is split evenly. For the tall picture 1000 /
// 2400 gives a width of 450 and bars of (1000 - 450) / 2 = 275. The second picture is enlarged,
// from 200 x 100 to 400 x 200.
TEST(PresentRectTest, LetterboxesTheOutputIntoTheWindow) {
    const PresentRect tall = FitOutputToWindow({1080, 2400}, {1000, 1000});
    EXPECT_EQ(tall.height, 1000);
    EXPECT_EQ(tall.width, 450);
    EXPECT_EQ(tall.x, 275);
    EXPECT_EQ(tall.y, 0);
    const PresentRect wide = FitOutputToWindow({200, 100}, {400, 400});
    EXPECT_EQ(wide.width, 400);
    EXPECT_EQ(wide.height, 200);
    EXPECT_EQ(wide.y, 100);
}

// Unlike FitOutputToWindow this never enlarges: a larger window leaves the output size alone, as
// do a missing and an empty one. For the desktop preview the width limits, 360 / 676, and 1500
// times that is 798.8, rounded to 799.
TEST(PictureSizeTest, APictureIsDrawnNoLargerThanTheWindowShowsIt) {
    struct Case {
        const char* name;
        glm::ivec2 output;
        std::optional<glm::ivec2> window;
        glm::ivec2 picture;
    };
    const Case cases[] = {
        {"no window", {676, 1500}, std::nullopt, {676, 1500}},
        {"a larger window", {676, 1500}, glm::ivec2(1080, 2400), {676, 1500}},
        {"a window of the output's size", {676, 1500}, glm::ivec2(676, 1500), {676, 1500}},
        {"a desktop preview", {676, 1500}, glm::ivec2(360, 800), {360, 799}},
        {"a wide window: its height limits", {100, 200}, glm::ivec2(400, 100), {50, 100}},
        {"a window wider but lower than the output", {100, 200}, glm::ivec2(150, 190), {95, 190}},
        {"an empty window", {100, 200}, glm::ivec2(0, 0), {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureSize(c.output, c.window), c.picture);
    }
}

} // namespace
} // namespace Engine
