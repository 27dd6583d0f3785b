#pragma once

#include <charconv>

namespace Engine {

// Locale-independent conversions between floating-point numbers and text, with std::from_chars /
// std::to_chars semantics (no leading blanks or '+', the end of what was read, out-of-range
// reported). They forward to the standard functions where the library has them; the libc++ of the
// WebAssembly toolchain has only the integer ones.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format = std::chars_format::general);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format = std::chars_format::general);

// The shortest text that reads back as exactly `value`.
std::to_chars_result ShortestFloatChars(char* first, char* last, float value);

} // namespace Engine
