#pragma once

#include "Engine/Platform/PixelSize.h"

#include <optional>
#include <string_view>

namespace Engine {

// The phone the desktop window stands in for: its screen in pixels and its pixel density.
struct DeviceProfile {
    PixelSize screen{1080, 2400};
    float dpi = 400.0f;

    friend bool operator==(const DeviceProfile&, const DeviceProfile&) = default;
};

// "WxH@DPI", e.g. "1080x2400@400" (the DPI may have a fraction). None for malformed text or
// non-positive numbers.
std::optional<DeviceProfile> ParseDeviceProfile(std::string_view text);

// "WxH", e.g. "540x1200". None for malformed text or non-positive numbers.
std::optional<PixelSize> ParsePixelSize(std::string_view text);

// The largest window with the picture's aspect ratio that fits `fraction` of the desktop area
// (and never larger than the picture itself), at least 1 x 1.
PixelSize FitWindowToDesktop(PixelSize picture, PixelSize desktop, double fraction = 0.9);

} // namespace Engine
