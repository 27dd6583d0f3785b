#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The code points of UTF-8 text. Malformed sequences (stray continuation bytes, truncated or
// overlong forms, surrogates, values past U+10FFFF) each become one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace Engine
