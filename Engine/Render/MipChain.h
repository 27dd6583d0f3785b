#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

struct MipLevel {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels; // rows bottom-up or top-down as the source, tightly packed
};

// The levels below a texture's full-size image, each half the one before (rounded down, at least 1)
// down to 1 x 1, every one box-filtered from the level above it. Made on the CPU because a software
// GL driver compiles a shader per format the first time it is asked to generate mipmaps, which
// costs a windowed start more than the filtering itself.
std::vector<MipLevel> DownsampledLevels(std::span<const std::uint8_t> pixels, std::int32_t width,
                                        std::int32_t height, std::int32_t channels);

} // namespace Engine
