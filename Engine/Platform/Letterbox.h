#pragma once

#include "Engine/Platform/PixelSize.h"

#include <glm/vec2.hpp>

namespace Engine {

// Where the output picture sits in the window: scaled uniformly to fit, centred, with bars on the
// two sides that do not fit (an odd spare pixel goes to the top or right bar). The rectangle is in
// window pixels with the origin at the top-left; bottomY() gives its place counted from the bottom,
// as the renderer presents it.
struct Letterbox {
    PixelSize output;
    PixelSize window;
    // The picture's rectangle in the window, top-left origin, y down.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // The same rectangle's lower edge counted from the window's bottom (what glViewport takes).
    std::int32_t bottomY() const { return window.height - (y + height); }

    // A window point (top-left origin, y down, fractional pixels) as a point of the output picture
    // (bottom-left origin, y up, output pixels). Points on the bars map outside [0, size).
    glm::vec2 WindowToOutput(glm::vec2 windowPoint) const;
    // The inverse: an output point to window coordinates.
    glm::vec2 OutputToWindow(glm::vec2 outputPoint) const;
};

Letterbox ComputeLetterbox(PixelSize output, PixelSize window);

} // namespace Engine
