/*
 * Fits the output picture into the window with one scale for both axes and maps points between the
 * two, using the same rectangle in both directions.
 */
#include "Engine/Platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Letterbox ComputeLetterbox(PixelSize output, PixelSize window) {
    Letterbox box{output, window};
    // An empty size would divide by zero below; the rectangle stays 0 x 0, for which
    // WindowToOutput returns the origin.
    if (output.width <= 0 || output.height <= 0 || window.width <= 0 || window.height <= 0) {
        return box;
    }
    // The tighter axis decides: 1080 x 2400 in a 540 x 1000 window gives min(0.5, 0.4167), so the
    // picture is 450 x 1000 with x = 45.
    const double scale = std::min(static_cast<double>(window.width) / output.width,
                                  static_cast<double>(window.height) / output.height);
    box.width = std::clamp(static_cast<std::int32_t>(std::lround(output.width * scale)), 1, window.width);
    box.height = std::clamp(static_cast<std::int32_t>(std::lround(output.height * scale)), 1, window.height);
    box.x = (window.width - box.width) / 2;
    // Counted from the bottom the lower bar takes the smaller half, as GL viewports are placed; from the
    // top that leaves the larger half above.
    const std::int32_t spare = window.height - box.height;
    // With 5 spare rows this gives 5 - 2 = 3 above and 2 below.
    box.y = spare - spare / 2;
    return box;
}

glm::vec2 Letterbox::WindowToOutput(glm::vec2 windowPoint) const {
    if (width <= 0 || height <= 0) {
        return {0.0f, 0.0f};
    }
    // Each axis has its own factor because rounding the rectangle to whole pixels can make the two
    // ratios differ slightly.
    const float sx = static_cast<float>(output.width) / static_cast<float>(width);
    const float sy = static_cast<float>(output.height) / static_cast<float>(height);
    const float outX = (windowPoint.x - static_cast<float>(x)) * sx;
    const float outYDown = (windowPoint.y - static_cast<float>(y)) * sy;
    return {outX, static_cast<float>(output.height) - outYDown};
}

glm::vec2 Letterbox::OutputToWindow(glm::vec2 outputPoint) const {
    if (output.width <= 0 || output.height <= 0) {
        return {0.0f, 0.0f};
    }
    const float sx = static_cast<float>(width) / static_cast<float>(output.width);
    const float sy = static_cast<float>(height) / static_cast<float>(output.height);
    return {static_cast<float>(x) + outputPoint.x * sx,
            static_cast<float>(y) + (static_cast<float>(output.height) - outputPoint.y) * sy};
}

} // namespace Engine
