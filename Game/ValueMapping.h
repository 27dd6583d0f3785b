#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

// The game's one way of carrying a value from one range into another: place it between the ends of
// the input range as a fraction clamped to 0..1, then read that fraction off the output range. Both
// ranges may run either way.
namespace Tarnwick::ValueMapping {

// Where v lies between a and b, clamped to 0..1; 0 when the range is empty.
inline float InverseLerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

// The point at fraction t of the range from range.x to range.y.
inline float Lerp(glm::vec2 range, float t) {
    return range.x + (range.y - range.x) * t;
}

// The value of `v` in `from`, carried over to `to`.
inline float Remap(glm::vec2 from, glm::vec2 to, float v) {
    return Lerp(to, InverseLerp(from.x, from.y, v));
}

} // namespace Tarnwick::ValueMapping
