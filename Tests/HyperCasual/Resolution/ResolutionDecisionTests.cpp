/*
 * Checks how a resolution config is stepped up and down, and how the next step is chosen from
 * measured frame rates. The step functions change a config in place, one notch per call.
 * DecideResolution takes a measurement, updates the slope of frame rate against score, predicts
 * the rate one step either way and turns the predictions into weights. From these come the
 * cumulative thresholds t1 and t2, which Choose compares with a number between 0 and 1. Measured
 * builds a steady starting case that a test then alters before deciding.
 */
#include "HyperCasual/Resolution/ResolutionDecision.h"
#include "HyperCasual/Resolution/ResolutionSteps.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Velkor::HyperCasual;

namespace {

constexpr float kPhysicalDpi = 400.0f;

// The previous config and frame rate equal the current ones, so the score has not moved and there
// is no new slope to learn. A test about learning overwrites previous and prevFps.
ResolutionMeasurement Measured(ResolutionConfig current, float fps) {
    ResolutionMeasurement measured;
    measured.current = current;
    measured.fps = fps;
    measured.maxFps = 60.0f;
    measured.physicalDpi = kPhysicalDpi;
    measured.previous = current;
    measured.prevFps = fps;
    return measured;
}

} // namespace

TEST(ResolutionSteps, UpGoesDpiFirstThenSamplesThenCascades) {
    for (const bool cascadeAllowed : {true, false}) {
        ResolutionConfig config{200.0f, 1, false};
        std::vector<ResolutionConfig> steps;
        // Eight calls raise the dpi, two raise the samples, one may turn cascades on, and the last
        // two show that the top is stable.
        for (int i = 0; i < 13; ++i) {
            UpResolution(config, kPhysicalDpi, cascadeAllowed);
            steps.push_back(config);
        }
        // Each step multiplies by 1.1 and stops at the physical dpi: 389.74342 x 1.1 would be
        // about 428.7, so the eighth value is 400.
        const std::vector<float> dpis{220.0f,   242.0f,    266.2f,     292.82f,
                                      322.102f, 354.3122f, 389.74342f, 400.0f};
        for (std::size_t i = 0; i < dpis.size(); ++i) {
            EXPECT_NEAR(steps[i].dpi, dpis[i], 1e-3f) << i;
            EXPECT_EQ(steps[i].msaa, 1);
        }
        EXPECT_EQ(steps[8], (ResolutionConfig{400.0f, 2, false}));
        EXPECT_EQ(steps[9], (ResolutionConfig{400.0f, 4, false}));
        const ResolutionConfig top{400.0f, 4, cascadeAllowed};
        EXPECT_EQ(steps[10], top);
        EXPECT_EQ(steps[12], top) << "nothing is left to raise";
    }
}

TEST(ResolutionSteps, DownGoesCascadesFirstThenSamplesThenDpiWithoutFloor) {
    ResolutionConfig config{250.0f, 4, true};
    std::vector<ResolutionConfig> steps;
    for (int i = 0; i < 5; ++i) {
        DownResolution(config);
        steps.push_back(config);
    }
    EXPECT_EQ(steps[0], (ResolutionConfig{250.0f, 4, false}));
    EXPECT_EQ(steps[1], (ResolutionConfig{250.0f, 2, false}));
    EXPECT_EQ(steps[2], (ResolutionConfig{250.0f, 1, false}));
    // A step down divides by the same 1.1: 250 / 1.1 = 227.2727, and once more gives 206.6116.
    EXPECT_NEAR(steps[3].dpi, 227.2727f, 1e-3f);
    EXPECT_NEAR(steps[4].dpi, 206.6116f, 1e-3f);
    EXPECT_EQ(steps[4].msaa, 1);
}

TEST(ResolutionDecision, LearnsTheSlopeAndPredictsBothNeighbours) {
    const ResolutionSettings settings;
    // A first decision: the previous one is the record's empty memory, measured at the display's rate.
    ResolutionMeasurement measured = Measured({250.0f, 1, false}, 20.0f);
    // Zero samples make the previous score 0, so the score rises by the full 250 while the frame
    // rate falls by 40.
    measured.previous = {250.0f, 0, false};
    measured.prevFps = 60.0f;
    const ResolutionDecision decision = DecideResolution(settings, measured);

    // The new slope counts half: -40 / 250 = -0.16 becomes -0.08, and the old slope adds nothing
    // here.
    EXPECT_FLOAT_EQ(decision.dFpsPerReso, 0.5f * (20.0f - 60.0f) / 250.0f);
    // One step down lowers the score by about 22.73, predicting 20 + 1.82 = 21.82 fps; one step up
    // adds 25, predicting 20 - 2 = 18.
    EXPECT_NEAR(decision.downFps, 20.0f + 0.08f * (250.0f - 250.0f / 1.1f), 1e-4f);
    EXPECT_NEAR(decision.upFps, 20.0f - 0.08f * 25.0f, 1e-4f);
    EXPECT_FALSE(decision.downOnly);
    EXPECT_GT(decision.pDown, decision.pCur) << "well below the display's rate, lower is better";
    EXPECT_GT(decision.pCur, decision.pUp);
    EXPECT_DOUBLE_EQ(decision.t1, decision.pDown / (decision.pDown + decision.pCur + decision.pUp));

    // A lower score than last time teaches nothing; the old slope only decays.
    ResolutionMeasurement lower = Measured({227.0f, 1, false}, 50.0f);
    lower.previous = {250.0f, 1, false};
    lower.prevFps = 45.0f;
    lower.dFpsPerReso = -0.04f;
    EXPECT_FLOAT_EQ(DecideResolution(settings, lower).dFpsPerReso, -0.02f);

    // A rising frame rate at a higher score would mean a positive slope: it is never predicted.
    ResolutionMeasurement rising = Measured({275.0f, 1, false}, 60.0f);
    rising.previous = {250.0f, 1, false};
    rising.prevFps = 50.0f;
    const ResolutionDecision flat = DecideResolution(settings, rising);
    // The slope is kept although positive, (60 - 50) / 25 before blending, but both predictions
    // stay at the current 60 fps.
    EXPECT_GT(flat.dFpsPerReso, 0.0f);
    EXPECT_EQ(flat.upFps, 60.0f);
    EXPECT_EQ(flat.downFps, 60.0f);
}

TEST(ResolutionDecision, NoStepUpMakesItDownOnly) {
    const ResolutionDecision decision =
        DecideResolution(ResolutionSettings{}, Measured({400.0f, 4, false}, 60.0f));
    EXPECT_TRUE(decision.downOnly);
    EXPECT_EQ(decision.pUp, 0.0);
    EXPECT_DOUBLE_EQ(decision.t2, 1.0);
    // With t2 at 1, a draw just below 1 still lands on the current config instead of going up.
    EXPECT_EQ(decision.Choose(0.999999), decision.current);
}

TEST(ResolutionDecision, AllWeightsZeroGiveEqualChances) {
    // A frame rate so far below the display's that every score vanishes at the power 64.
    for (const bool downOnly : {false, true}) {
        // The ratio to 60 fps is about 1.7e-8; at the power 64 that is near 1e-498, below the
        // smallest double, so it becomes exactly 0.
        ResolutionMeasurement measured = Measured({250.0f, 2, false}, 1e-6f);
        measured.downOnly = downOnly;
        const ResolutionDecision decision = DecideResolution(ResolutionSettings{}, measured);
        ASSERT_EQ(decision.pDown + decision.pCur + decision.pUp, 0.0);
        // Dividing by a zero sum would give NaN, so equal shares take over: thirds, or halves when
        // up is ruled out.
        EXPECT_DOUBLE_EQ(decision.t1, downOnly ? 0.5 : 1.0 / 3.0);
        EXPECT_DOUBLE_EQ(decision.t2, downOnly ? 1.0 : 2.0 / 3.0);
        EXPECT_EQ(decision.Choose(0.2), decision.down);
        EXPECT_EQ(decision.Choose(0.6), decision.current);
        EXPECT_EQ(decision.Choose(0.9), downOnly ? decision.current : decision.up);
    }
}

TEST(ResolutionDecision, ASteepSlopeNeverPredictsANegativeFrameRate) {
    // -5 fps per score unit predicts 30 - 5 x 25 fps one step up; raised to an even power that would
    // outweigh everything else.
    ResolutionMeasurement measured = Measured({250.0f, 1, false}, 30.0f);
    // The score does not change here, so the slope is halved from -10 to the -5 named above; 30 -
    // 125 = -95 fps is then held at 0.
    measured.dFpsPerReso = -10.0f;
    const ResolutionDecision decision = DecideResolution(ResolutionSettings{}, measured);
    EXPECT_EQ(decision.upFps, 0.0f);
    EXPECT_EQ(decision.pUp, 0.0);
    EXPECT_GT(decision.t1, 0.999) << "a step down is all but certain";
}
