/*
 * Walks the document depth first, with a vector of levels in place of recursion. A parent's
 * position stays on the child being walked, so the positions from first to last level spell the
 * path for an error.
 */
#include "Engine/Storage/JsonNesting.h"

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/JsonPath.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace Engine {
namespace {

struct Level {
    const nlohmann::ordered_json* container;
    nlohmann::ordered_json::const_iterator at;
    // Counted beside the iterator because an array's path segment is its number.
    std::size_t index = 0;
    bool descended = false; // `at` is the child being walked now
};

std::string PathOf(const std::vector<Level>& levels) {
    std::string path;
    for (const Level& level : levels) {
        if (level.container->is_object()) {
            JsonPath::AppendKey(path, level.at.key());
        } else {
            path += '/' + std::to_string(level.index);
        }
    }
    return path;
}

} // namespace

void CheckJsonNesting(const nlohmann::ordered_json& document, std::size_t maxNesting) {
    if (!document.is_structured()) {
        return;
    }
    std::vector<Level> levels{{&document, document.cbegin()}};
    while (!levels.empty()) {
        Level& top = levels.back();
        if (top.descended) {
            // The child is finished, so only now step past it; stepping before the push would make
            // PathOf name the next sibling.
            top.descended = false;
            ++top.at;
            ++top.index;
        }
        if (top.at == top.container->cend()) {
            levels.pop_back();
            continue;
        }
        if (!top.at->is_structured()) {
            ++top.at;
            ++top.index;
            continue;
        }
        // With a limit of 2, "[[[]]]" fails on the third array, while two levels are open, at
        // "/0/0".
        if (levels.size() >= maxNesting) {
            throw ContentError(PathOf(levels), fmt::format("nested deeper than {} levels", maxNesting));
        }
        top.descended = true;
        // The push may reallocate the levels and leave `top` dangling; `child` refers into the
        // document and stays valid.
        const nlohmann::ordered_json& child = *top.at;
        levels.push_back({&child, child.cbegin()});
    }
}

} // namespace Engine
