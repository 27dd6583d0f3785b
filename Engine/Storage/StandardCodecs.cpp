/*
 * Converts between JSON numbers and C++ numbers for the codecs. Integers travel as a 64-bit signed
 * or unsigned value, floats pass through double, and non-finite values become text. Input that
 * does not fit goes to the reader's Fail calls, which this code relies on not to return.
 */
#include "Engine/Storage/StandardCodecs.h"

#include "Engine/Storage/FloatText.h"

#include <cmath>
#include <limits>

namespace Engine::CodecDetail {
namespace {

// Both powers are exact as doubles, while the largest int64 is not and would round up to the first
// of them; hence the strict upper comparisons.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

} // namespace

WholeNumber ReadWholeNumber(JsonReader& reader, const nlohmann::ordered_json& json) {
    // Unsigned is tested first because is_number_integer is true for unsigned values too, and a
    // large one would turn negative as int64.
    if (json.is_number_unsigned()) {
        return json.get<std::uint64_t>();
    }
    if (json.is_number_integer()) {
        return json.get<std::int64_t>();
    }
    if (json.is_number_float()) {
        const double number = json.get<double>();
        // 3.0 passes and 3.5 fails. NaN fails here because it never equals itself; infinities pass
        // and are stopped by the range tests.
        if (std::trunc(number) != number) {
            reader.Fail(fmt::format("expected integer, found {}", number));
        }
        if (number >= -kTwoPow63 && number < kTwoPow63) {
            return static_cast<std::int64_t>(number);
        }
        if (number >= 0 && number < kTwoPow64) {
            return static_cast<std::uint64_t>(number);
        }
        reader.Fail(fmt::format("{} is out of range for an integer", number));
    }
    reader.FailType(json, "integer");
}

nlohmann::ordered_json WriteFloating(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value;
}

double ReadFloating(JsonReader& reader, const nlohmann::ordered_json& json) {
    if (json.is_number()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<double>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    reader.FailType(json, "number");
}

float ReadSingle(JsonReader& reader, const nlohmann::ordered_json& json) {
    const double number = ReadFloating(reader, json);
    // Half a unit in the last place above the largest float: from there on a double rounds to infinity.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    // The finite test lets NaN and the infinities through, since they have a float form.
    if (std::isfinite(number) && std::abs(number) >= limit) {
        reader.Fail(fmt::format("{} is out of range for a 32-bit float", number));
    }
    return FloatFromStoredDouble(number);
}

double SingleToStored(float value) {
    return FloatToStoredDouble(value);
}

} // namespace Engine::CodecDetail
