#pragma once

#include "Engine/Render/Color.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

// A read-back frame: RGBA8, rows from the bottom up (pixel (0, 0) is the bottom-left).
struct FramePixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) as 0..1 components; (0, 0, 0, 0) outside the picture.
    Color At(std::int32_t x, std::int32_t y) const;
};

// Writes the frame as a PNG with the usual top-down rows. False when the file cannot be written.
bool WritePng(const FramePixels& frame, const std::filesystem::path& path);

} // namespace Engine
