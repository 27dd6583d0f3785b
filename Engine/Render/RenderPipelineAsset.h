#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// The renderer's quality options, stored as a content asset ("Render/High" ...). The values are
// read at the start of every frame, so a change is seen by the next frame.
struct RenderPipelineAsset {
    std::string name;
    // Side of each shadow cascade's depth map, in texels.
    std::int32_t mainLightShadowmapResolution = 2048;
    // Multisample anti-aliasing of the 3D pass: 1 (off), 2 or 4; other values draw with 1.
    std::int32_t msaaSampleCount = 1;
    // 1 or 2; two cascades split the shadow distance so that near shadows get a map of their own.
    std::int32_t shadowCascadeCount = 1;
    // How far from the camera shadows reach, in world units.
    float shadowDistance = 64.0f;
    // The 3D pass renders at output size x this and is scaled up to the output; 2D overlays are
    // always drawn at output size.
    float renderScale = 1.0f;
    // Keep a copy of the opaque colour after the opaque pass for later passes.
    bool supportsCameraOpaqueTexture = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("mainLightShadowmapResolution", mainLightShadowmapResolution);
        v("msaaSampleCount", msaaSampleCount);
        v("shadowCascadeCount", shadowCascadeCount);
        v("shadowDistance", shadowDistance);
        v("renderScale", renderScale);
        v("supportsCameraOpaqueTexture", supportsCameraOpaqueTexture);
    }

    friend bool operator==(const RenderPipelineAsset&, const RenderPipelineAsset&) = default;
};

} // namespace Engine
