/*
 * Parses screen descriptions such as "1000x2000@320" and sizes a window to fit a desktop. Each
 * parser must consume its whole text and returns nullopt on bad input, so a malformed part rejects
 * the whole profile.
 */
#include "Engine/Platform/DeviceProfile.h"

#include "Engine/Core/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine {
namespace {

// Parses all of `text` as a positive integer.
std::optional<std::int32_t> ParsePositiveInt(std::string_view text) {
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so the `ptr` check rejects
    // "12px"; `ec` catches overflow.
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParsePositiveFloat(std::string_view text) {
    float value = 0.0f;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = FloatFromChars(text.data(), end, value);
    // The finiteness check is needed for NaN, which would pass the `<= 0` test.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0.0f) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<PixelSize> ParsePixelSize(std::string_view text) {
    // Splits at the first x; a second one, as in "1x2x3", ends up in the height and fails there.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = ParsePositiveInt(text.substr(0, x));
    const auto height = ParsePositiveInt(text.substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return PixelSize{*width, *height};
}

std::optional<DeviceProfile> ParseDeviceProfile(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const auto screen = ParsePixelSize(text.substr(0, at));
    const auto dpi = ParsePositiveFloat(text.substr(at + 1));
    if (!screen || !dpi) {
        return std::nullopt;
    }
    return DeviceProfile{*screen, *dpi};
}

PixelSize FitWindowToDesktop(PixelSize picture, PixelSize desktop, double fraction) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {1, 1};
    }
    // The tighter side decides and 1.0 prevents enlarging. A 1000x2000 picture on a 1920x1000
    // desktop at fraction 0.5 gets min(0.96, 0.25, 1) = 0.25, so 250x500.
    const double scale =
        std::min({fraction * desktop.width / picture.width, fraction * desktop.height / picture.height, 1.0});
    const auto width = static_cast<std::int32_t>(std::floor(picture.width * scale));
    const auto height = static_cast<std::int32_t>(std::floor(picture.height * scale));
    // Rounding down can reach 0 for very thin pictures, so each side stays at least 1.
    return {std::max(width, 1), std::max(height, 1)};
}

} // namespace Engine
