#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Velkor::HyperCasual {

// UTF-8 text measured the way the analytics services count characters: in UTF-16 code units, where a
// character beyond the basic plane takes two.

// The number of UTF-16 units of `text`. A byte that is not part of valid UTF-8 counts as one unit.
std::size_t Utf16Length(std::string_view text);

// The longest prefix of `text` of at most `maxUnits` UTF-16 units that ends on a character boundary:
// a character that would not fit whole (a two-unit one at the limit) is left out.
std::string CutToUtf16Units(std::string_view text, std::size_t maxUnits);

} // namespace Velkor::HyperCasual
