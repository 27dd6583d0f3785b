#pragma once

#include <string_view>

namespace Velkor::HyperCasual {

// The double nearest to a decimal amount kept as exact text ("1.99"); NaN when the text is not a
// decimal number.
double DecimalToDouble(std::string_view decimalText);

} // namespace Velkor::HyperCasual
