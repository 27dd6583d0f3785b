/*
 * Turns a pipeline asset's raw quality values into the settings of a frame, replacing a value out
 * of range instead of rejecting the asset.
 */
#include "Engine/Render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace Engine {

RenderSettings RenderSettings::From(const RenderPipelineAsset& asset) {
    RenderSettings settings;
    settings.shadowmapResolution = std::clamp(asset.mainLightShadowmapResolution, 64, 8192);
    const std::int32_t samples = asset.msaaSampleCount;
    settings.msaaSampleCount = samples == 2 || samples == 4 ? samples : 1;
    settings.shadowCascadeCount = std::clamp(asset.shadowCascadeCount, 1, 2);
    settings.shadowDistance =
        std::isfinite(asset.shadowDistance) ? std::max(0.0f, asset.shadowDistance) : 0.0f;
    // NaN compares false with both bounds and would pass through the clamp, so a non-finite scale
    // becomes 1 first.
    settings.renderScale =
        std::isfinite(asset.renderScale) ? std::clamp(asset.renderScale, 0.1f, 2.0f) : 1.0f;
    settings.opaqueTexture = asset.supportsCameraOpaqueTexture;
    return settings;
}

} // namespace Engine
