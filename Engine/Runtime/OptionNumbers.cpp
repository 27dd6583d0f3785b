/*
 * Builds checks that turn an option's text into a problem message, or an empty string when it
 * passes. Each factory returns a closure over the option's name and bounds; the closure reads the
 * text as a double first, and whole numbers are then parsed again as integers.
 */
#include "Engine/Runtime/OptionNumbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {

namespace {
// The whole of `text` as a double (out-of-range text becomes an infinity); none for other text.
std::optional<double> ParseReal(const std::string& text) {
    // strtod on empty text stops at the terminator straight away, so the end test below would
    // accept it as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return *end == '\0' ? std::optional(value) : std::nullopt;
}

std::string RealOptionProblem(std::string_view option, const std::string& text, double minimum,
                              double maximum, std::string_view unit) {
    const std::optional<double> value = ParseReal(text);
    if (!value) {
        return fmt::format("{} expects a number, not \"{}\"", option, text);
    }
    // NaN compares false with both bounds and would slip through the range test; an infinity is
    // caught there.
    if (std::isnan(*value)) {
        return fmt::format("{} expects a finite number, not \"{}\"", option, text);
    }
    if (*value < minimum || *value > maximum) {
        return fmt::format("{} must be between {} and {} {}, not {}", option, minimum, maximum, unit, text);
    }
    return {};
}

std::string WholeOptionProblem(std::string_view option, const std::string& text, std::int64_t minimum,
                               std::int64_t maximum) {
    const std::optional<double> value = ParseReal(text);
    if (!value) {
        return fmt::format("{} expects a number, not \"{}\"", option, text);
    }
    // The double decides the side of the range even past 64 bits, where the whole parse saturates.
    if (*value < static_cast<double>(minimum)) {
        return fmt::format("{} must be at least {}, not {}", option, minimum, text);
    }
    if (*value > static_cast<double>(maximum)) {
        return fmt::format("{} must be at most {}, not {}", option, maximum, text);
    }
    // strtoll sets errno on overflow but does not clear it, so a stale ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long whole = std::strtoll(text.c_str(), &end, 10);
    // "2.5" and "1e3" pass as doubles but stop at the '.' and the 'e' here. The bounds are tested
    // again because doubles round integers past 2^53.
    if (*end != '\0' || errno == ERANGE || whole < minimum || whole > maximum) {
        return fmt::format("{} expects a whole number, not \"{}\"", option, text);
    }
    return {};
}
} // namespace

OptionCheck RealOptionCheck(std::string option, double minimum, double maximum, std::string unit) {
    // The closure owns its strings, so it stays valid after this function returns.
    return [option = std::move(option), minimum, maximum, unit = std::move(unit)](const std::string& text) {
        return RealOptionProblem(option, text, minimum, maximum, unit);
    };
}

OptionCheck WholeOptionCheck(std::string option, std::int64_t minimum, std::int64_t maximum) {
    return [option = std::move(option), minimum, maximum](const std::string& text) {
        return WholeOptionProblem(option, text, minimum, maximum);
    };
}

OptionCheck DeltaTimeCheck() {
    return RealOptionCheck("--dt", RuntimeOptionLimits::minDeltaTime, RuntimeOptionLimits::maxDeltaTime,
                           "seconds");
}

} // namespace Engine
