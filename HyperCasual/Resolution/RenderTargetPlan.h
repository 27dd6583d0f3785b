#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Velkor::HyperCasual {

// The phone's screen as read once at start; every resolution is computed from it.
struct PhysicalScreen {
    std::int32_t physicalWidth = 0;
    std::int32_t physicalHeight = 0;
    float physicalDpi = 0.0f;
};

// The smallest multiple of 4 not below `x`.
constexpr std::int32_t RoundUp4(std::int32_t x) {
    return (x + 3) & ~3;
}

// The render target's scale for a requested dpi: the screen scaled by dpi / physical dpi, with the
// shorter side raised to `minVmin` pixels. All in 32-bit floats, in the order the stored values were
// first computed with, so that a stored dpi reproduces the same size.
struct RenderScale {
    float c = 1.0f;      // the scale before the cap at 1
    float width = 0.0f;  // c x physical width
    float height = 0.0f; // c x physical height
    float scale = 1.0f;  // min(c, 1): what is rendered

    float vmax() const { return width > height ? width : height; }
};
RenderScale ComputeRenderScale(const PhysicalScreen& physical, std::int32_t minVmin, float dpi);

// The dpi a request actually obtains: above it where the minimum side raised the scale, and never
// above the physical dpi.
float ObtainedDpi(const PhysicalScreen& physical, std::int32_t minVmin, float dpi);

// Which candidate asset serves a render target whose longer side is `vmax`: the one with the smallest
// shadow-map resolution strictly above it (first among equals); failing that, the one with the largest
// (first among equals), reported as index -1.
struct AssetChoice {
    std::size_t index = 0;
    std::int32_t reportedIndex = -1;
};
// Throws std::runtime_error when there is no candidate.
AssetChoice ChooseAsset(std::span<const std::int32_t> shadowmapResolutions, float vmax);

// A sample count the renderer supports: 1, 2 or 4; anything else is 1.
constexpr std::int32_t SupportedMsaa(std::int32_t msaa) {
    return msaa == 1 || msaa == 2 || msaa == 4 ? msaa : 1;
}

// The render size for a scale: each side rounded up to whole pixels, then to a multiple of 4.
struct RenderSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
RenderSize ComputeRenderSize(const PhysicalScreen& physical, float scale);

// The longer side of the picture the renderer draws for a render target of `size` (whose unrounded
// longer side is `vmax`) shown in a window of `windowWidth` x `windowHeight` (Engine::PictureSize):
// `vmax` itself, unless the window shows the target smaller, when the picture is drawn at the size it
// is shown (a desktop window previewing a phone's screen) and a shadow map fitted to the target would
// be finer than the picture. A window without a size limits nothing.
float DrawnVmax(float vmax, RenderSize size, std::int32_t windowWidth, std::int32_t windowHeight);

} // namespace Velkor::HyperCasual
