#pragma once

#include "Engine/Assets/ContentCodecs.h"
#include "Engine/Render/RenderPipelineAsset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velkor::HyperCasual {

// Tuning of the adaptive resolution, set on the system service in content (SystemService's
// `resolutionSettings`). Quality is the triple (dpi, sample count, two cascades); see
// AdaptiveResolution for how these values steer it.
struct ResolutionSettings {
    // The candidate render-pipeline settings assets, by resource path in content. They differ in their
    // main-light shadow-map resolution; the one that fits the render size is made current.
    std::vector<std::shared_ptr<const Engine::RenderPipelineAsset>> urpAssets;
    // Rendering dpi of a new install.
    float defaultUrpDpi = 250.0f;
    // Exponent of the sharpness term of a configuration's score.
    float resolutionPremium = 0.25f;
    float shadowDistanceCasceded = 256.0f;
    float shadowDistanceNonCasceded = 64.0f;
    // The render target's shorter side never goes below this many pixels.
    std::int32_t minVmin = 480;
    // Whether a step up may switch on two shadow cascades.
    bool shadowCascadeEnabled = false;
    // Seconds of level play before the frame rate is trusted for a decision.
    float resolutionUpdateTimeThreshold = 8.0f;
    // Weight of a new measurement in the learned frame-rate slope.
    float fpsResoRatioUpdate = 0.5f;
    // Exponent applied to each score before the random draw: large values favour the best strongly.
    float resoScorePower = 64.0f;
    // Exponent of the sample count in the dpi score.
    float resoScoreMsaaPower = 0.125f;
    // Dpi-score factor for two cascades.
    float resoScoreCascadeFactor = 1.05f;

    float GetShadowDistance(bool cascaded) const {
        return cascaded ? shadowDistanceCasceded : shadowDistanceNonCasceded;
    }

    template <class V>
    void Fields(V& v) {
        v("urpAssets", urpAssets);
        v("defaultUrpDpi", defaultUrpDpi);
        v("resolutionPremium", resolutionPremium);
        v("shadowDistanceCasceded", shadowDistanceCasceded);
        v("shadowDistanceNonCasceded", shadowDistanceNonCasceded);
        v("minVmin", minVmin);
        v("shadowCascadeEnabled", shadowCascadeEnabled);
        v("resolutionUpdateTimeThreshold", resolutionUpdateTimeThreshold);
        v("fpsResoRatioUpdate", fpsResoRatioUpdate);
        v("resoScorePower", resoScorePower);
        v("resoScoreMsaaPower", resoScoreMsaaPower);
        v("resoScoreCascadeFactor", resoScoreCascadeFactor);
    }
};

} // namespace Velkor::HyperCasual
