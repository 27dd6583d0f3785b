#include "Engine/Platform/Screen.h"

#include <algorithm>

namespace Engine {

Screen::Screen(DeviceProfile device) : device_(device), output_(device.screen), window_(device.screen) {}

void Screen::SetResolution(std::int32_t width, std::int32_t height) {
    const PixelSize size{std::max(width, 1), std::max(height, 1)};
    if (size == output_) {
        return;
    }
    output_ = size;
    ++resolutionVersion_;
}

void Screen::SetRefreshRate(RefreshRate rate) {
    // A display that reports no rate (0 Hz, as virtual displays do) is taken to run at 60 Hz.
    refreshRate_ = (rate.numerator == 0 || rate.denominator == 0) ? RefreshRate{60, 1} : rate;
}

} // namespace Engine
