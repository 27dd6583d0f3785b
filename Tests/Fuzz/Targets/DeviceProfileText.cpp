// `--device WxH@DPI` and `--window WxH`: parsed, then fitted to a desktop as a window run does.
#include "Engine/Platform/DeviceProfile.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <cmath>
#include <stdexcept>

namespace FuzzTargets {

// The same text goes through both parsers, and text that either one refuses is simply passed over.
// A parsed profile must have a positive size and density, and its window must fit within
// 1920x1080.
int DeviceProfileText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    constexpr Engine::PixelSize desktop{1920, 1080};
    if (const auto profile = Engine::ParseDeviceProfile(text)) {
        // The finite check is needed beside `<= 0`, since a NaN density compares false there.
        if (profile->screen.width <= 0 || profile->screen.height <= 0 || !std::isfinite(profile->dpi) ||
            profile->dpi <= 0.0f) {
            throw std::logic_error("a device profile that is not a screen");
        }
        const Engine::PixelSize window = Engine::FitWindowToDesktop(profile->screen, desktop);
        if (window.width < 1 || window.height < 1 || window.width > desktop.width ||
            window.height > desktop.height) {
            throw std::logic_error("a window that does not fit the desktop");
        }
    }
    if (const auto window = Engine::ParsePixelSize(text)) {
        // Here the parsed size is the space to fit into; the result is dropped, so only a crash or
        // exception counts.
        Engine::FitWindowToDesktop(desktop, *window);
    }
    return 0;
}

} // namespace FuzzTargets
