#pragma once

#include "Engine/Math/Bounds.h"
#include "Engine/Render/CameraView.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// One shadow cascade: the light's view of a slice of the camera's view, from `nearDepth` to
// `farDepth` along the camera's forward.
struct ShadowCascade {
    glm::mat4 viewProjection{1.0f}; // world to the cascade's clip space (-1..1 on every axis)
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    float texelSize = 0.0f; // world units one shadow-map texel covers
};

// Share of the shadow distance that the first of two cascades covers.
inline constexpr float kTwoCascadeSplit = 0.25f;

// Fits `count` (1 or 2) cascades to the camera's view up to `shadowDistance`. Each cascade is an
// orthographic box around a sphere that holds its slice of the view, so its size does not change as
// the camera turns, and its centre snaps to whole texels, so shadow edges do not crawl as the camera
// moves. Casters between the light and the slice (`casterBounds`) stay inside the box. The cascades
// replace what `cascades` held (none when there is nothing to shadow); its storage is reused.
void FitShadowCascades(const CameraView& camera, float shadowDistance, int count,
                       const glm::vec3& lightDirection, int resolution, const Bounds& casterBounds,
                       std::vector<ShadowCascade>& cascades);

} // namespace Engine
