#pragma once

#include <cstdint>

namespace Velkor::HyperCasual {

// One rendering quality: pixel density, multisample count and whether shadows use two cascades.
struct ResolutionConfig {
    float dpi = 0.0f;
    std::int32_t msaa = 1;
    bool shadowCascadeEnabled = false;

    friend bool operator==(const ResolutionConfig&, const ResolutionConfig&) = default;
};

} // namespace Velkor::HyperCasual
