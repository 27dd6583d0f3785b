/*
 * Turns a requested dpi into a render target and matches a shadow map to it. ComputeRenderScale
 * yields the scale, which ObtainedDpi converts back to a dpi and ComputeRenderSize takes to get
 * whole-pixel sides. ChooseAsset and DrawnVmax work on the longer side instead. The functions keep
 * no state of their own between calls.
 */
#include "HyperCasual/Resolution/RenderTargetPlan.h"

#include "Engine/Render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>
#include <string>

namespace Velkor::HyperCasual {

RenderScale ComputeRenderScale(const PhysicalScreen& physical, std::int32_t minVmin, float dpi) {
    const auto W = static_cast<float>(physical.physicalWidth);
    const auto H = static_cast<float>(physical.physicalHeight);
    const auto vmin = static_cast<float>(minVmin);
    const float diag = std::sqrt(W * W + H * H);
    RenderScale result;
    // diag cancels out, leaving dpi / physicalDpi up to float rounding: 250 on a 400 dpi screen
    // gives 0.625, so 1080 x 2400 becomes 675 x 1500.
    result.c = diag / physical.physicalDpi * dpi / diag;
    result.width = result.c * W;
    result.height = result.c * H;
    if (result.width < result.height && result.width < vmin) {
        result.c = vmin / W;
        result.width = vmin;
        result.height = result.c * H;
    }
    if (result.height <= result.width && result.height < vmin) {
        result.c = vmin / H;
        result.height = vmin;
        result.width = result.c * W;
    }
    // Only scale is capped; a 400-pixel shorter side with minVmin 480 leaves c at 1.2 and scale at
    // 1.
    result.scale = result.c < 1.0f ? result.c : 1.0f;
    return result;
}

float ObtainedDpi(const PhysicalScreen& physical, std::int32_t minVmin, float dpi) {
    return physical.physicalDpi * ComputeRenderScale(physical, minVmin, dpi).scale;
}

AssetChoice ChooseAsset(std::span<const std::int32_t> shadowmapResolutions, float vmax) {
    if (shadowmapResolutions.empty()) {
        throw std::runtime_error(fmt::format("解像度がありえない: {}", vmax));
    }
    std::size_t largest = 0;
    bool fits = false;
    std::size_t smallestFitting = 0;
    for (std::size_t i = 0; i < shadowmapResolutions.size(); ++i) {
        const std::int32_t resolution = shadowmapResolutions[i];
        if (resolution > shadowmapResolutions[largest]) {
            largest = i;
        }
        // Strictly above: with 1024, 2048 and 4096, a vmax of 1500 picks 2048, but 2048 itself
        // picks 4096.
        if (static_cast<float>(resolution) > vmax &&
            (!fits || resolution < shadowmapResolutions[smallestFitting])) {
            smallestFitting = i;
            fits = true;
        }
    }
    if (fits) {
        return {smallestFitting, static_cast<std::int32_t>(smallestFitting)};
    }
    return {largest, -1};
}

RenderSize ComputeRenderSize(const PhysicalScreen& physical, float scale) {
    const auto side = [scale](std::int32_t physicalSide) {
        return RoundUp4(static_cast<std::int32_t>(std::ceil(scale * static_cast<float>(physicalSide))));
    };
    return {side(physical.physicalWidth), side(physical.physicalHeight)};
}

float DrawnVmax(float vmax, RenderSize size, std::int32_t windowWidth, std::int32_t windowHeight) {
    const glm::ivec2 target(size.width, size.height);
    const glm::ivec2 picture = Engine::PictureSize(target, glm::ivec2(windowWidth, windowHeight));
    // An unreduced picture keeps the unrounded vmax, say 1066.7 rather than the target's 1068.
    return picture == target ? vmax : static_cast<float>(std::max(picture.x, picture.y));
}

} // namespace Velkor::HyperCasual
