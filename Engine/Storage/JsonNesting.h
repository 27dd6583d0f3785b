#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

namespace Engine {

// How deep arrays and objects may nest in a parsed document. nlohmann's parser and destructor do not
// recurse, but copying, dumping and every reader walking the tree do, one stack frame or more per
// level: a hostile or broken file nested tens of thousands deep would overflow the stack there.
inline constexpr std::size_t kMaxJsonNesting = 256;

// Throws ContentError at the JSON path of the first array or object nested deeper than `maxNesting`
// (the root counts as level 1). Walks with its own stack, so it is safe at any depth.
void CheckJsonNesting(const nlohmann::ordered_json& document, std::size_t maxNesting = kMaxJsonNesting);

} // namespace Engine
