/*
 * Checks how a requested dpi becomes a render size, a pipeline asset and its settings.
 * `ApplyResolution` limits the dpi to what the screen allows, sizes the target, picks an asset by
 * comparing shadow map sizes with the long side as drawn, configures that asset, makes it current
 * and returns the dpi obtained. Each test builds a rig around a device and settings, applies a
 * configuration and reads back the output size, the current asset, the log lines or the save
 * count. `ApplyStoredResolution` takes the dpi from the save data instead.
 */
#include "HyperCasual/Resolution/RenderTargetPlan.h"
#include "ResolutionRig.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Velkor::HyperCasual;
using namespace ResolutionTest;

namespace {

// One request on one device: the first three fields go in, and the last three are the expected
// target, the dpi returned and the shadow map of the chosen asset.
struct ApplyCase {
    const char* name;
    Engine::DeviceProfile device;
    float dpi;
    Engine::PixelSize renderSize;
    float obtainedDpi;
    std::int32_t shadowmap;
};

} // namespace

TEST(ApplyResolution, RenderSizeObtainedDpiAndAssetFollowTheScreen) {
    const Engine::DeviceProfile portrait{{1080, 2400}, 400.0f};
    const Engine::DeviceProfile landscape{{2400, 1080}, 400.0f};
    // At 250 of 400 dpi the scale is 0.625, so 1080 x 2400 becomes 675 x 1500, and 675 is rounded
    // up to 676, a multiple of 4. At 150 dpi the short side would be 405; raised to 480 it gives
    // 480 / 1080 * 400 = 177.78 dpi and a long side of 1066.7, rounded up to 1068.
    const ApplyCase cases[] = {
        {"scaled", portrait, 250.0f, {676, 1500}, 250.0f, 2048},
        {"short side raised to 480", portrait, 150.0f, {480, 1068}, 177.777786f, 2048},
        {"full physical", portrait, 400.0f, {1080, 2400}, 400.0f, 4096},
        {"capped at physical", portrait, 520.0f, {1080, 2400}, 400.0f, 4096},
        {"landscape height raised", landscape, 150.0f, {1068, 480}, 177.777786f, 2048},
        {"small phone takes the small map", {{720, 1280}, 320.0f}, 250.0f, {564, 1000}, 250.0f, 1024},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResolutionRig rig(ThreeAssets(), c.device);
        // The dpi returned comes from the side before rounding: 250, not the 250.4 that 676 pixels
        // would correspond to.
        EXPECT_FLOAT_EQ(rig.resolution.ApplyResolution(c.dpi, 1, false), c.obtainedDpi);
        EXPECT_EQ(rig.output(), c.renderSize);
        EXPECT_EQ(rig.current().mainLightShadowmapResolution, c.shadowmap);
    }
}

TEST(ApplyResolution, TheShadowMapFitsThePictureAWindowShowsSmaller) {
    struct WindowCase {
        const char* name;
        Engine::PixelSize window;
        std::int32_t shadowmap;
    };
    // The 676 x 1500 target of 250 dpi on the 1080 x 2400 phone.
    const WindowCase cases[] = {
        {"no window size: the target's", {0, 0}, 2048},
        {"the phone's own screen", {1080, 2400}, 2048},
        {"a window as large as the target", {676, 1500}, 2048},
        {"a desktop preview: drawn 360 x 799", {360, 800}, 1024},
        {"a wide window: drawn 496 x 1100", {1920, 1100}, 2048},
        {"wide and low window: drawn 243 x 540", {1920, 540}, 1024},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResolutionRig rig;
        // The window size has to be set first, because the asset is chosen during
        // `ApplyResolution`.
        rig.screen.SetWindowSize(c.window);
        rig.resolution.ApplyResolution(250.0f, 1, false);
        EXPECT_EQ(rig.output(), (Engine::PixelSize{676, 1500})) << "the output resolution is the layer's";
        EXPECT_EQ(rig.current().mainLightShadowmapResolution, c.shadowmap);
    }
    EXPECT_FLOAT_EQ(DrawnVmax(1500.0f, {676, 1500}, 360, 800), 799.0f);
    // When the window does not shrink the target, the long side comes back without rounding to
    // whole pixels.
    EXPECT_FLOAT_EQ(DrawnVmax(1499.5f, {676, 1500}, 676, 1500), 1499.5f) << "unlimited keeps the exact side";
}

TEST(ApplyResolution, ConfiguresTheChosenAssetAndMakesItCurrent) {
    ResolutionSettings settings = ThreeAssets();
    // The scale is changed on a copy, which then replaces entry 1, the one a long side of 1500
    // selects.
    auto scaled = std::make_shared<Engine::RenderPipelineAsset>(*settings.urpAssets[1]);
    scaled->renderScale = 0.5f;
    settings.urpAssets[1] = scaled;
    ResolutionRig rig(settings);

    rig.resolution.ApplyResolution(250.0f, 4, true);
    // The current asset comes from the service's own list. The one passed in keeps its scale of
    // 0.5, so configuring must not write to it.
    ASSERT_EQ(rig.pipeline.currentAsset(), rig.resolution.urpAssets()[1]);
    EXPECT_EQ(rig.current().msaaSampleCount, 4);
    EXPECT_EQ(rig.current().shadowCascadeCount, 2);
    // Two cascades go with a distance of 256, and one cascade with 64 further down.
    EXPECT_EQ(rig.current().shadowDistance, 256.0f);
    EXPECT_EQ(rig.current().renderScale, 1.0f);
    EXPECT_EQ(scaled->renderScale, 0.5f) << "the loaded asset stays as content has it";

    rig.resolution.ApplyResolution(250.0f, 3, false);
    EXPECT_EQ(rig.current().msaaSampleCount, 1) << "an unsupported sample count draws with 1";
    EXPECT_EQ(rig.current().shadowCascadeCount, 1);
    EXPECT_EQ(rig.current().shadowDistance, 64.0f);
    EXPECT_EQ(rig.lines.back(), "SetReso: 676x1500 physicalDpi=400 settingDpi=250 1080x2400 scale=0.625 "
                                "shadow=2048 msaa=1 index=1 cascadeS=False");
}

TEST(ApplyResolution, ACandidatesOwnSampleCountIsTheLeastItDrawsWith) {
    struct Case {
        std::int32_t authored;
        std::int32_t stored;
        std::int32_t drawn;
    };
    // An unsupported count such as 3 is treated as 1 on either side, and then the larger one is
    // drawn. Authored 4 with stored 3 gives 4, while authored 3 with stored 1 gives 1.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {4, 1, 4}, {2, 4, 4}, {4, 3, 4}, {3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "authored " << c.authored << ", stored " << c.stored);
        ResolutionSettings settings = ThreeAssets();
        auto medium = std::make_shared<Engine::RenderPipelineAsset>(*settings.urpAssets[1]);
        medium->msaaSampleCount = c.authored;
        settings.urpAssets[1] = medium;
        ResolutionRig rig(settings);
        rig.resolution.ApplyResolution(250.0f, c.stored, false);
        ASSERT_EQ(rig.pipeline.currentAsset(), rig.resolution.urpAssets()[1]);
        EXPECT_EQ(rig.current().msaaSampleCount, c.drawn);
        rig.resolution.ApplyResolution(250.0f, c.stored, false);
        EXPECT_EQ(rig.current().msaaSampleCount, c.drawn) << "applying again keeps the authored floor";
    }
}

TEST(ApplyResolution, AssetChoicePrefersTheSmallestMapAboveTheLongSide) {
    struct Case {
        std::vector<std::int32_t> maps;
        float vmax;
        std::size_t index;
        std::int32_t reported;
    };
    // `index` is the asset used and `reported` the number for the log. They differ when no map
    // exceeds the long side: with 2400 against 1024, 2048, 2048, the first of the largest is used,
    // but -1 is reported.
    const Case cases[] = {
        {{1024, 2048, 4096}, 1500.0f, 1, 1},  {{4096, 2048, 1024}, 1500.0f, 1, 1},
        {{1024, 2048, 4096}, 2048.0f, 2, 2}, // strictly above
        {{2048, 2048}, 1500.0f, 0, 0},       // first among equals
        {{1024, 2048, 2048}, 2400.0f, 1, -1}, {{1024}, 2400.0f, 0, -1},
    };
    for (const Case& c : cases) {
        const AssetChoice choice = ChooseAsset(c.maps, c.vmax);
        EXPECT_EQ(choice.index, c.index) << c.vmax;
        EXPECT_EQ(choice.reportedIndex, c.reported) << c.vmax;
    }
}

TEST(ApplyResolution, NoMapAboveTheLongSideUsesTheLargestAndLogsIndexMinusOne) {
    ResolutionSettings settings;
    settings.urpAssets = {Asset("Low", 1024), Asset("Medium", 2048)};
    ResolutionRig rig(settings);
    // 400 dpi is the full 2400-pixel side, above both maps, so the 2048 one is used.
    rig.resolution.ApplyResolution(400.0f, 2, true);
    EXPECT_EQ(rig.current().mainLightShadowmapResolution, 2048);
    EXPECT_EQ(rig.lines.back(), "SetReso: 1080x2400 physicalDpi=400 settingDpi=400 1080x2400 scale=1 "
                                "shadow=2048 msaa=2 index=-1 cascadeS=True");
}

TEST(ApplyResolution, NoCandidateAssetsIsAnErrorThatAppliesNothing) {
    ResolutionRig rig(ResolutionSettings{});
    const auto before = rig.pipeline.currentAsset();
    // The exception is caught by hand so that its text can be compared. The number in it is the
    // long side, 2400 * 250 / 400 = 1500.
    try {
        rig.resolution.ApplyResolution(250.0f, 1, false);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "解像度がありえない: 1500");
    }
    // A version of 0, the same asset and no log lines show that the error came before anything was
    // applied.
    EXPECT_EQ(rig.screen.resolutionVersion(), 0u);
    EXPECT_EQ(rig.pipeline.currentAsset(), before);
    EXPECT_TRUE(rig.lines.empty());
}

TEST(ApplyResolution, StoredConfigurationAtStartKeepsTheDpiObtained) {
    ResolutionRig full;
    full.saveData.urpDpi = 400.0f;
    full.resolution.ApplyStoredResolution();
    EXPECT_EQ(full.saves, 0) << "nothing to store when the stored dpi is obtained";
    EXPECT_TRUE(full.resolution.HasHighPerformance());

    ResolutionRig low;
    // 150 dpi cannot be obtained on this screen, so the save data is corrected to 177.78 and saved
    // once. Later decisions then start from the dpi really in use.
    low.saveData.urpDpi = 150.0f;
    low.resolution.ApplyStoredResolution();
    EXPECT_FLOAT_EQ(low.saveData.urpDpi, 177.777786f);
    EXPECT_EQ(low.saves, 1);
    EXPECT_FALSE(low.resolution.HasHighPerformance());
}

TEST(ApplyResolution, ShadowDistanceOverrideWinsUntilCleared) {
    ResolutionRig rig;
    rig.resolution.ApplyResolution(250.0f, 1, false);
    // The override acts on the asset already in use, without another `ApplyResolution`.
    rig.resolution.SetShadowDistanceOverride(20.0f);
    EXPECT_EQ(rig.current().shadowDistance, 20.0f);
    // Two cascades would bring a distance of 256, but the override of 20 still holds.
    rig.resolution.ApplyResolution(400.0f, 1, true);
    EXPECT_EQ(rig.current().shadowDistance, 20.0f) << "a new configuration keeps the scene's distance";
    rig.resolution.ClearShadowDistanceOverride();
    // `ApplyResolution` does not write to the save data, so clearing falls back to the stored
    // single cascade and gives 64, not the 256 of the configuration just applied.
    EXPECT_EQ(rig.current().shadowDistance, 64.0f) << "the stored configuration has one cascade";
}
