/*
 * Rates a configuration's sharpness, then weighs it against the frame rate it reaches.
 */
#include "HyperCasual/Resolution/ResolutionScore.h"

#include <cmath>

namespace Velkor::HyperCasual {

float CalcDpiScore(const ResolutionSettings& settings, float dpi, std::int32_t msaa, bool shadowCascaded) {
    return std::pow(static_cast<float>(msaa), settings.resoScoreMsaaPower) * dpi *
           (shadowCascaded ? settings.resoScoreCascadeFactor : 1.0f);
}

float CalcResoScore(const ResolutionSettings& settings, float physicalDpi, float fps, float dpi,
                    std::int32_t msaa, bool shadowCascaded, float maxFps) {
    // With resolutionPremium 0.25, half the sharpness still keeps 84% of the score, while half the
    // frame rate keeps 50%.
    return fps / maxFps *
           std::pow(CalcDpiScore(settings, dpi, msaa, shadowCascaded) / physicalDpi,
                    settings.resolutionPremium);
}

} // namespace Velkor::HyperCasual
