/*
 * Parses a decimal string into a double, with NaN standing for every kind of failure.
 */
#include "HyperCasual/Text/DecimalText.h"

#include "Engine/Core/FloatChars.h"

#include <charconv>
#include <limits>

namespace Velkor::HyperCasual {

double DecimalToDouble(std::string_view decimalText) {
    if (decimalText.starts_with('+')) {
        decimalText.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = decimalText.data() + decimalText.size();
    const auto result = Engine::FloatFromChars(decimalText.data(), end, value, std::chars_format::fixed);
    // A partial parse is a failure too: for "1.5x" parsing stops at the x, so ptr differs from
    // end.
    if (result.ec != std::errc() || result.ptr != end || decimalText.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

} // namespace Velkor::HyperCasual
