/*
 * Reads and writes floating-point text with the standard charconv functions where the library has
 * them, and otherwise with strtod, strtof and fmt behind the same result types. In that second
 * branch ReadablePrefix trims a copy of the input, and Convert parses the copy and translates the
 * C end pointer and errno into a std::from_chars_result. A failed read leaves the caller's value
 * as it was.
 */
#include "Engine/Core/FloatChars.h"

#include <fmt/format.h>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#endif

namespace Engine {

#if defined(__cpp_lib_to_chars)

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

std::to_chars_result ShortestFloatChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

#else

namespace {

// The part of [first, last) that std::from_chars would look at, as a terminated string for strtod:
// strtod also takes leading blanks, a '+', hexadecimal and (for fixed) an exponent, which are cut
// off here so that it stops where std::from_chars would.
std::string ReadablePrefix(const char* first, const char* last, std::chars_format format) {
    std::string text(first, last);
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.front() == '\n' || text.front() == '\r' || text.front() == '\f' || text.front() == '\v') {
        return {};
    }
    // Looking past the sign lets "-0x1F" be cut to "-0", which reads as minus zero and stops after
    // two characters.
    const std::size_t digits = text.front() == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
        text.resize(digits + 1);
    }
    // For fixed, "1.5e3" becomes "1.5", so reading stops at the 'e'; without an exponent the
    // search gives npos and the text stays whole.
    if (format == std::chars_format::fixed) {
        text = text.substr(0, text.find_first_of("eE"));
    }
    return text;
}

template <class Number, class Parse>
std::from_chars_result Convert(const char* first, const char* last, Number& value, std::chars_format format,
                               Parse parse) {
    const std::string text = ReadablePrefix(first, last, format);
    if (text.empty()) {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    // strtod and strtof set errno on a range error but never clear it, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    const Number parsed = parse(text.c_str(), &end);
    // Nothing was converted, as with "abc" or a lone "-".
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // The copy is only ever shortened at its tail, so an offset into it is the same offset into
    // the caller's text.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

} // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format) {
    return Convert(first, last, value, format,
                   [](const char* text, char** end) { return std::strtod(text, end); });
}

// strtof checks the range of float itself: "1e39" is reported as out of range here, though it fits
// a double.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format) {
    return Convert(first, last, value, format,
                   [](const char* text, char** end) { return std::strtof(text, end); });
}

std::to_chars_result ShortestFloatChars(char* first, char* last, float value) {
    const auto size = static_cast<std::size_t>(last - first);
    const auto result = fmt::format_to_n(first, size, "{}", value);
    // format_to_n writes at most size characters but returns the full length, so a larger count
    // means the text was cut. 0.1f needs three characters: a buffer of three succeeds, one of two
    // gives value_too_large.
    if (result.size > size) {
        return {last, std::errc::value_too_large};
    }
    return {result.out, std::errc()};
}

#endif

} // namespace Engine
