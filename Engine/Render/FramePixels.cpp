/*
 * Reads single pixels out of a frame held in memory and saves whole frames as PNG images, turning
 * the row order over on the way out.
 */
#include "Engine/Render/FramePixels.h"

#include <algorithm>
#include <stb_image_write.h>

namespace Engine {

Color FramePixels::At(std::int32_t x, std::int32_t y) const {
    // Only the declared size is tested, so rgba must really hold width * height * 4 bytes.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color(0.0f);
    }
    // In a frame 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t offset =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color(rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]) / 255.0f;
}

bool WritePng(const FramePixels& frame, const std::filesystem::path& path) {
    // The length must match exactly, because the loop below reads a full stride for each row.
    if (frame.empty() || frame.rgba.size() != static_cast<std::size_t>(frame.width) *
                                                  static_cast<std::size_t>(frame.height) * 4) {
        return false;
    }
    // PNG rows go top down; the frame's go bottom up.
    const std::size_t stride = static_cast<std::size_t>(frame.width) * 4;
    std::vector<std::uint8_t> topDown(frame.rgba.size());
    for (std::size_t row = 0; row < static_cast<std::size_t>(frame.height); ++row) {
        const auto source = frame.rgba.begin() + static_cast<std::ptrdiff_t>(row * stride);
        // With a height of 3, source row 0 lands in row 2 and row 2 in row 0.
        std::copy(source, source + static_cast<std::ptrdiff_t>(stride),
                  topDown.begin() + static_cast<std::ptrdiff_t>(
                                        (static_cast<std::size_t>(frame.height) - 1 - row) * stride));
    }
    return stbi_write_png(path.string().c_str(), frame.width, frame.height, 4, topDown.data(),
                          static_cast<int>(stride)) != 0;
}

} // namespace Engine
