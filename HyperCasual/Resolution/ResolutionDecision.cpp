/*
 * Picks the next rendering quality by weighted chance. DecideResolution steps the current
 * configuration down and up, updates the learned slope, predicts each neighbour's frame rate from
 * it and turns the three scores into the thresholds t1 and t2. Choose then maps a caller's draw
 * onto them, so it needs a decision that DecideResolution has filled in.
 */
#include "HyperCasual/Resolution/ResolutionDecision.h"

#include "HyperCasual/Resolution/ResolutionScore.h"
#include "HyperCasual/Resolution/ResolutionSteps.h"

#include <algorithm>
#include <cmath>

namespace Velkor::HyperCasual {

const ResolutionConfig& ResolutionDecision::Choose(double r) const {
    if (r < t1) {
        return down;
    }
    if (r < t2 || downOnly) {
        return current;
    }
    return up;
}

ResolutionDecision DecideResolution(const ResolutionSettings& settings,
                                    const ResolutionMeasurement& measured) {
    ResolutionDecision decision;
    decision.current = measured.current;
    decision.down = measured.current;
    DownResolution(decision.down);
    decision.up = measured.current;
    UpResolution(decision.up, measured.physicalDpi, settings.shadowCascadeEnabled);
    decision.downOnly = measured.downOnly || decision.up == decision.current;

    const float fps = measured.fps;
    const float curScore = CalcDpiScore(settings, decision.current);
    const float prevScore = CalcDpiScore(settings, measured.previous);
    decision.dFpsPerReso = measured.dFpsPerReso * (1.0f - settings.fpsResoRatioUpdate);
    if (curScore - prevScore > 0.0f) {
        // Blends in the new measurement: slope -0.2, weight 0.5, score 250 to 275 and fps 60 to 55
        // give -0.1 + 0.5 * -5 / 25 = -0.2.
        decision.dFpsPerReso +=
            settings.fpsResoRatioUpdate * (fps - measured.prevFps) / (curScore - prevScore);
    }
    // Capped for prediction only; the stored dFpsPerReso may be positive.
    const float slope = std::min(decision.dFpsPerReso, 0.0f);

    // A frame rate is never negative. A steep slope would otherwise predict one for the step up, and
    // the even power below would turn that into a large weight for the worst choice.
    decision.downFps = std::max(0.0f, fps + slope * (CalcDpiScore(settings, decision.down) - curScore));
    decision.upFps = std::max(0.0f, fps + slope * (CalcDpiScore(settings, decision.up) - curScore));

    const float physicalDpi = measured.physicalDpi;
    const float rDown =
        CalcResoScore(settings, physicalDpi, decision.downFps, decision.down, measured.maxFps);
    const float rCur = CalcResoScore(settings, physicalDpi, fps, decision.current, measured.maxFps);
    const float rUp = CalcResoScore(settings, physicalDpi, decision.upFps, decision.up, measured.maxFps);

    const double power = settings.resoScorePower;
    // At power 64 a score 5% higher weighs about 23 times as much. Doubles matter here: 0.05 to
    // the 64th is far below the float range.
    decision.pDown = std::pow(static_cast<double>(rDown), power);
    decision.pCur = std::pow(static_cast<double>(rCur), power);
    decision.pUp = decision.downOnly ? 0.0 : std::pow(static_cast<double>(rUp), power);
    const double total = decision.pDown + decision.pCur + decision.pUp;
    // A zero maxFps makes the scores infinite or NaN, and all-zero scores leave nothing to divide
    // by; the fixed thresholds then give each allowed choice an equal share.
    if (total > 0.0 && std::isfinite(total)) {
        decision.t1 = decision.pDown / total;
        decision.t2 = (decision.pDown + decision.pCur) / total;
    } else if (decision.downOnly) {
        decision.t1 = 0.5;
        decision.t2 = 1.0;
    } else {
        decision.t1 = 1.0 / 3.0;
        decision.t2 = 2.0 / 3.0;
    }
    return decision;
}

} // namespace Velkor::HyperCasual
