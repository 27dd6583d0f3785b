#pragma once

#include "Engine/Render/RenderPipelineAsset.h"

#include <cstdint>

namespace Engine {

// The quality options one frame is drawn with: a pipeline asset's values made safe to use (sample
// counts other than 1, 2 and 4 draw with 1; cascades are 1 or 2; scale and sizes within bounds).
struct RenderSettings {
    std::int32_t shadowmapResolution = 2048;
    std::int32_t msaaSampleCount = 1;
    std::int32_t shadowCascadeCount = 1;
    float shadowDistance = 64.0f;
    float renderScale = 1.0f;
    bool opaqueTexture = false;

    static RenderSettings From(const RenderPipelineAsset& asset);

    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

} // namespace Engine
