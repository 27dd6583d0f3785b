/*
 * Builds a texture's smaller levels one after another, each resized from the level before it, and
 * leaves the full-size image out of the result.
 */
#include "Engine/Render/MipChain.h"

#include <algorithm>
#include <stb_image_resize.h>

namespace Engine {

std::vector<MipLevel> DownsampledLevels(std::span<const std::uint8_t> pixels, std::int32_t width,
                                        std::int32_t height, std::int32_t channels) {
    std::vector<MipLevel> levels;
    // Sizes that are not positive, or a buffer too short for them, give an empty list. Widening
    // before multiplying keeps large images from overflowing 32 bits.
    if (width <= 0 || height <= 0 || channels <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(channels)) {
        return levels;
    }
    const std::uint8_t* source = pixels.data();
    std::int32_t sourceWidth = width;
    std::int32_t sourceHeight = height;
    // Runs until both sides are 1, so a narrow image keeps shrinking along its longer side: 5 x 2
    // gives 2 x 1, then 1 x 1. A 1 x 1 source gives no levels.
    while (sourceWidth > 1 || sourceHeight > 1) {
        MipLevel level;
        level.width = std::max(1, sourceWidth / 2);
        level.height = std::max(1, sourceHeight / 2);
        level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) *
                            static_cast<std::size_t>(channels));
        // Linear values, no alpha weighting: what a GL driver's own mipmap generation does.
        stbir_resize_uint8_generic(source, sourceWidth, sourceHeight, sourceWidth * channels,
                                   level.pixels.data(), level.width, level.height, level.width * channels,
                                   channels, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                   STBIR_COLORSPACE_LINEAR, nullptr);
        levels.push_back(std::move(level));
        // Must point at the stored level, since the local one has just been moved from.
        source = levels.back().pixels.data();
        sourceWidth = levels.back().width;
        sourceHeight = levels.back().height;
    }
    return levels;
}

} // namespace Engine
