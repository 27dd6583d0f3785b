#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

// What the autoplay bot saw of one level.
struct AutoplayLevelResult {
    std::string name;
    bool cleared = false;
    // Game time from the level's load to its clear (or to giving up).
    double seconds = 0.0;
    std::int32_t presses = 0;
    std::int32_t crashes = 0;
    std::int32_t near_misses = 0;
};

struct AutoplayReport {
    std::vector<AutoplayLevelResult> levels;
    // The content error or exception that stopped the run, if any.
    std::optional<std::string> error;

    bool allCleared() const;
    // {"levels": [{"name", "cleared", "seconds", "presses", "crashes", "near_misses"}, ...]}, plus
    // "error" when the run stopped on one.
    std::string ToJson() const;
    // One line per level, for a terminal.
    std::string Summary() const;
};

} // namespace Tarnwick
