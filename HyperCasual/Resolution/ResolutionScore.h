#pragma once

#include "HyperCasual/Resolution/ResolutionConfig.h"
#include "HyperCasual/Resolution/ResolutionSettings.h"

#include <cstdint>

namespace Velkor::HyperCasual {

// How sharp a configuration looks, in dpi-like units: dpi, raised a little for more samples and for
// two cascades.
float CalcDpiScore(const ResolutionSettings& settings, float dpi, std::int32_t msaa, bool shadowCascaded);
inline float CalcDpiScore(const ResolutionSettings& settings, const ResolutionConfig& config) {
    return CalcDpiScore(settings, config.dpi, config.msaa, config.shadowCascadeEnabled);
}

// What a configuration is worth at a frame rate: the share of the display's rate reached, times the
// sharpness relative to the physical screen raised to `resolutionPremium`.
float CalcResoScore(const ResolutionSettings& settings, float physicalDpi, float fps, float dpi,
                    std::int32_t msaa, bool shadowCascaded, float maxFps);
inline float CalcResoScore(const ResolutionSettings& settings, float physicalDpi, float fps,
                           const ResolutionConfig& config, float maxFps) {
    return CalcResoScore(settings, physicalDpi, fps, config.dpi, config.msaa, config.shadowCascadeEnabled,
                         maxFps);
}

} // namespace Velkor::HyperCasual
