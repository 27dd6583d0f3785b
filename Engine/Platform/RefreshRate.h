#pragma once

#include <cstdint>

namespace Engine {

// A display refresh rate as an exact ratio (59.94 Hz is 60000/1001).
struct RefreshRate {
    std::uint32_t numerator = 60;
    std::uint32_t denominator = 1;

    double value() const { return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator; }

    friend bool operator==(const RefreshRate&, const RefreshRate&) = default;
};

} // namespace Engine
