#include "Engine/Storage/FloatText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using Engine::FloatFromStoredDouble;
using Engine::FloatToStoredDouble;

constexpr float inf = std::numeric_limits<float>::infinity();

// What reading a stored double means: the float among the nearest one and its two neighbours whose
// shortest text reads back as `stored`, and the nearest float when none of them does.
float ByDefinition(double stored) {
    const float nearest = static_cast<float>(stored);
    if (!std::isfinite(nearest)) {
        return nearest;
    }
    for (const float candidate : {nearest, std::nextafter(nearest, inf), std::nextafter(nearest, -inf)}) {
        if (FloatToStoredDouble(candidate) == stored) {
            return candidate;
        }
    }
    return nearest;
}

// The short cuts (an exact float, a double away from every midpoint) must pick the same float as the
// definition: around random floats, at the midpoints to their neighbours and one double either side,
// and at the values whose text lies next to a midpoint.
TEST(FloatText, ReadingAStoredDoubleAgreesWithItsDefinition) {
    std::mt19937 random(20261225);
    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 0.55f,
                                 1e-45f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::bit_cast<float>(0x15ae43fdu),
                                 std::bit_cast<float>(0x95ae43fdu)};
    while (floats.size() < 5000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) {
            floats.push_back(value);
        }
    }
    for (const float value : floats) {
        const double exact = value;
        const double up = (exact + static_cast<double>(std::nextafter(value, inf))) / 2.0;
        const double down = (exact + static_cast<double>(std::nextafter(value, -inf))) / 2.0;
        const double doubles[] = {exact,
                                  FloatToStoredDouble(value),
                                  up,
                                  std::nextafter(up, 0.0),
                                  std::nextafter(up, static_cast<double>(inf)),
                                  down,
                                  std::nextafter(down, 0.0),
                                  std::nextafter(down, -static_cast<double>(inf))};
        for (const double stored : doubles) {
            if (!std::isfinite(stored)) {
                continue;
            }
            ASSERT_EQ(std::bit_cast<std::uint32_t>(FloatFromStoredDouble(stored)),
                      std::bit_cast<std::uint32_t>(ByDefinition(stored)))
                << "stored " << std::hexfloat << stored << " near " << value;
        }
    }
}

} // namespace
