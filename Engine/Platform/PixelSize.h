#pragma once

#include <cstdint>

namespace Engine {

// A width and height in whole pixels.
struct PixelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

} // namespace Engine
