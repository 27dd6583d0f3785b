#pragma once

namespace Engine {

// JSON numbers are doubles, and a float widened as is prints as its binary value (0.1f as
// 0.10000000149011612). Stored records show the single-precision value instead: the float goes through
// its shortest round-trip text, and that text is what the JSON number holds.

// The double whose value is the shortest decimal text of `value` (0.1f gives 0.1).
double FloatToStoredDouble(float value);

// The float that FloatToStoredDouble turns into `stored`; for any other double, the nearest float.
float FloatFromStoredDouble(double stored);

} // namespace Engine
