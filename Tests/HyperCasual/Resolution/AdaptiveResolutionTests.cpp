#include "HyperCasual/Resolution/ResolutionDecision.h"
#include "ResolutionRig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Velkor::HyperCasual;
using namespace ResolutionTest;

TEST(AdaptiveResolution, AppliedChangeIsLoggedStoredAndSaved) {
    ResolutionRig rig;
    rig.resolution.ApplyStoredResolution();
    rig.lines.clear();

    rig.resolution.TryApplyResolution(250.0f / 1.1f, 1, true, 45.678f);
    ASSERT_EQ(rig.lines.size(), 2u);
    EXPECT_EQ(rig.lines[0],
              "SetReso: 616x1364 physicalDpi=400 settingDpi=227.27272 1080x2400 scale=0.5681818 "
              "shadow=2048 msaa=1 index=1 cascadeS=True");
    EXPECT_EQ(rig.lines[1],
              "TryApplyResolution: fps=45.68 dpi: 250 -> 227.27272 aa: 1 -> 1 shadow: False -> True");
    EXPECT_EQ(rig.stored(), (ResolutionConfig{227.27272f, 1, true}));
    EXPECT_EQ(rig.saves, 1);
    EXPECT_EQ(rig.output(), (Engine::PixelSize{616, 1364}));

    rig.resolution.TryApplyResolution(227.27272f, 1, true, 50.0f);
    EXPECT_EQ(rig.lines.size(), 2u) << "the configuration in use is not applied again";
    EXPECT_EQ(rig.saves, 1);
}

TEST(AdaptiveResolution, AStepBelowTheSmallestRenderTargetChangesNothing) {
    // At the 480-pixel short side (177.78 dpi): reached by raising a lower dpi, stored by an earlier
    // run, or come down to from one step above.
    for (const float storedDpi : {150.0f, 177.777786f, 195.55556f / 1.1f}) {
        SCOPED_TRACE(storedDpi);
        ResolutionRig rig;
        rig.saveData.urpDpi = storedDpi;
        rig.resolution.ApplyStoredResolution();
        const float obtained = rig.saveData.urpDpi;
        const auto version = rig.screen.resolutionVersion();
        const auto lines = rig.lines.size();
        const int saves = rig.saves;

        rig.resolution.TryApplyResolution(obtained / 1.1f, 1, false, 20.0f);
        EXPECT_EQ(rig.saveData.urpDpi, obtained);
        EXPECT_NEAR(obtained, 177.78f, 0.01f);
        EXPECT_EQ(rig.screen.resolutionVersion(), version);
        EXPECT_EQ(rig.lines.size(), lines);
        EXPECT_EQ(rig.saves, saves);
    }
}

// Each seed draws a different r; what is applied must be the configuration the decision's
// thresholds give for that draw, and a kept configuration must leave the screen and the record's
// configuration alone while the memory of the measurement still changes.
TEST(AdaptiveResolution, DecisionAppliesTheDrawnConfigurationAndAlwaysRemembersTheMeasurement) {
    const ResolutionSettings settings = ThreeAssets();
    ResolutionMeasurement measured;
    measured.current = {250.0f, 1, false};
    measured.fps = 1000.0f / 21.0f;
    measured.maxFps = 60.0f;
    measured.physicalDpi = 400.0f;
    measured.previous = {250.0f, 1, false};
    measured.prevFps = 45.0f;
    measured.dFpsPerReso = -0.1f;
    const ResolutionDecision decision = DecideResolution(settings, measured);
    ASSERT_GT(decision.t1, 0.05);
    ASSERT_LT(decision.t1, 0.95) << "both outcomes must be likely for the seeds to show both";

    int kept = 0;
    int changed = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        ResolutionRig rig(settings, {{1080, 2400}, 400.0f}, seed);
        rig.resolution.ApplyStoredResolution();
        rig.saveData.prevUrpDpi = 250.0f;
        rig.saveData.prevMsaa = 1;
        rig.saveData.prevFps = 45.0f;
        rig.saveData.dFpsPerReso = -0.1f;
        const auto version = rig.screen.resolutionVersion();
        rig.lines.clear();

        const ResolutionConfig expected = decision.Choose(Engine::Random(seed).value());
        rig.resolution.TryChangeResolution(21.0, false);

        EXPECT_FLOAT_EQ(rig.saveData.prevFps, measured.fps);
        EXPECT_EQ(rig.saveData.prevUrpDpi, 250.0f);
        EXPECT_EQ(rig.saveData.prevMsaa, 1);
        EXPECT_FALSE(rig.saveData.prevShadowCascadeEnabled);
        EXPECT_FLOAT_EQ(rig.saveData.dFpsPerReso, decision.dFpsPerReso);
        if (expected == measured.current) {
            ++kept;
            EXPECT_EQ(rig.stored(), measured.current);
            EXPECT_EQ(rig.screen.resolutionVersion(), version);
            EXPECT_TRUE(rig.lines.empty());
            EXPECT_EQ(rig.saves, 0);
        } else {
            ++changed;
            EXPECT_EQ(rig.stored(), expected) << seed;
            EXPECT_NE(rig.screen.resolutionVersion(), version);
            EXPECT_EQ(rig.saves, 1);
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(changed, 0);
}

TEST(AdaptiveResolution, NoMeasurementNoDecision) {
    for (const double avgFrameTime : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        ResolutionRig rig;
        rig.resolution.TryChangeResolution(avgFrameTime, false);
        EXPECT_EQ(rig.saveData.prevFps, 0.0f) << avgFrameTime;
        EXPECT_EQ(rig.saveData.prevUrpDpi, 0.0f);
    }
}

TEST(AdaptiveResolution, LevelCountersTriggerDecisionsAtTheThreshold) {
    struct Case {
        const char* name;
        bool levelStart;
        float levelTime;
        std::int32_t frames;
        float dt;
        bool decides;
    };
    const Case cases[] = {
        {"level start, short level", true, 7.99f, 480, 0, false},
        {"level start, exactly the threshold", true, 8.0f, 400, 0, true},
        {"level start, no frames", true, 9.0f, 0, 0, false},
        {"frame before the crossing", false, 7.9f, 395, 0.05f, false},
        {"frame that crosses", false, 7.99f, 400, 0.02f, true},
        {"frame that ends on the threshold", false, 7.98f, 399, 0.02f, true},
        {"frame after the crossing", false, 8.0f, 400, 0.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResolutionRig rig;
        if (c.levelStart) {
            rig.resolution.OnLevelStart(c.levelTime, c.frames);
        } else {
            rig.resolution.OnPlayFrame(c.levelTime, c.frames, c.dt);
        }
        if (c.decides) {
            EXPECT_FLOAT_EQ(rig.saveData.prevFps,
                            static_cast<float>(1000.0 / (c.levelTime * 1000.0 / c.frames)));
        } else {
            EXPECT_EQ(rig.saveData.prevFps, 0.0f);
        }
    }
}

TEST(AdaptiveResolution, MidLevelCheckNeverRaisesQuality) {
    // At the display's rate with a flat slope a step up scores best; mid-level it is not allowed.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        ResolutionRig rig(ThreeAssets(), {{1080, 2400}, 400.0f}, seed);
        rig.resolution.ApplyStoredResolution();
        rig.resolution.OnPlayFrame(7.99f, 480, 0.02f);
        EXPECT_LE(rig.saveData.urpDpi, 250.0f);
        EXPECT_EQ(rig.saveData.msaa, 1);
    }
}

namespace {

// A level on a renderer whose frame time grows with the pixels drawn and the samples taken, held to
// the display's 60 Hz: `costAt250` is its frame time in ms at 250 dpi, one sample, one cascade.
float LevelFrameTime(const ResolutionConfig& config, float costAt250) {
    const float pixels = (config.dpi / 250.0f) * (config.dpi / 250.0f);
    const float samples = 1.0f + 0.3f * static_cast<float>(config.msaa - 1);
    const float cascades = config.shadowCascadeEnabled ? 1.2f : 1.0f;
    return std::max(1000.0f / 60.0f, costAt250 * pixels * samples * cascades);
}

} // namespace

// Twenty-five levels each: a heavy level (25 fps at the start) settles at the smallest render target,
// where it reaches 42 fps; a light one (60 fps, the display's rate) climbs to the full physical
// resolution and tries more samples, which it drops again when they cost frames.
TEST(AdaptiveResolution, FollowsTheMeasuredFrameRateDownForHeavyLevelsAndUpForLightOnes) {
    ResolutionSettings settings = ThreeAssets();
    settings.shadowCascadeEnabled = true;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        ResolutionRig heavy(settings, {{1080, 2400}, 400.0f}, seed);
        ResolutionRig light(settings, {{1080, 2400}, 400.0f}, seed);
        heavy.resolution.ApplyStoredResolution();
        light.resolution.ApplyStoredResolution();
        std::int32_t mostSamples = 1;
        for (int level = 0; level < 25; ++level) {
            heavy.resolution.TryChangeResolution(LevelFrameTime(heavy.stored(), 40.0f), false);
            light.resolution.TryChangeResolution(LevelFrameTime(light.stored(), 4.0f), false);
            mostSamples = std::max(mostSamples, light.saveData.msaa);
            if (level >= 15) {
                EXPECT_LT(heavy.saveData.urpDpi, 200.0f) << level;
                EXPECT_EQ(heavy.saveData.msaa, 1) << level;
                EXPECT_GT(light.saveData.urpDpi, 360.0f) << level;
            }
        }
        EXPECT_EQ(mostSamples, 4);
        EXPECT_LE(heavy.output().width, 484) << "about the smallest render target";
    }
}
