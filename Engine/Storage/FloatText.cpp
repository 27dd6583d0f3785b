#include "Engine/Storage/FloatText.h"

#include "Engine/Core/FloatChars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Engine {

double FloatToStoredDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    std::array<char, 32> text{};
    const auto written = ShortestFloatChars(text.data(), text.data() + text.size(), value);
    double result = 0.0;
    FloatFromChars(text.data(), written.ptr, result);
    return result;
}

float FloatFromStoredDouble(double stored) {
    const float nearest = static_cast<float>(stored);
    if (!std::isfinite(nearest) || static_cast<double>(nearest) == stored) {
        return nearest; // the stored value is that float exactly: no other float's text reads as it
    }
    // `stored` lies in the interval of doubles that round to `nearest`. A neighbour's shortest text
    // reads as a double in the neighbour's interval, and the two intervals share only the midpoint
    // between the floats: anywhere else the answer is `nearest`, with no text to write and read.
    const float beyond = std::nextafter(nearest, stored > static_cast<double>(nearest)
                                                     ? std::numeric_limits<float>::infinity()
                                                     : -std::numeric_limits<float>::infinity());
    if (stored != (static_cast<double>(nearest) + static_cast<double>(beyond)) / 2.0) {
        return nearest;
    }
    if (FloatToStoredDouble(nearest) == stored) {
        return nearest;
    }
    // Decimal to double to float rounds twice; when the text sat next to a midpoint between two
    // floats the second rounding can pick the neighbour of the float that was written.
    for (const float direction :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        const float neighbour = std::nextafter(nearest, direction);
        if (FloatToStoredDouble(neighbour) == stored) {
            return neighbour;
        }
    }
    return nearest;
}

} // namespace Engine
