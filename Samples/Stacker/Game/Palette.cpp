/*
 * Derives a run's colours from one base hue by stepping round the wheel and converting to RGB. Hue
 * wraps in the conversion, so block indices may grow past a full turn.
 */
#include "Samples/Stacker/Game/Palette.h"

#include <algorithm>
#include <cmath>

namespace Stacker {

Engine::Color FromHsv(float hue, float saturation, float value) {
    // Drops whole turns, then scales to six sectors: a hue of -0.25 becomes 0.75, then 4.5.
    const float h = (hue - std::floor(hue)) * 6.0f;
    const float s = std::clamp(saturation, 0.0f, 1.0f);
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float chroma = v * s;
    // The second-strongest channel: hue 0.25 gives h 1.5 and x at half the chroma.
    const float x = chroma * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f));
    const float m = v - chroma;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // The modulo brings an h rounded up to 6 back to sector 0.
    switch (static_cast<int>(h) % 6) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

Engine::Color Palette::Block(std::int32_t index) const {
    return FromHsv(baseHue + hueStep * static_cast<float>(index), blockSaturation, blockValue);
}

Engine::Color Palette::Base() const {
    return FromHsv(baseHue + 0.5f, skySaturation * 1.6f, blockValue * 0.88f);
}

Engine::Color Palette::Sky(std::int32_t index) const {
    // Half as fast as the blocks and opposite them on the wheel, so the top block always stands out.
    return FromHsv(baseHue + 0.5f + hueStep * 0.5f * static_cast<float>(index), skySaturation, skyValue);
}

} // namespace Stacker
