/*
 * Turns the recorded level results into a pass or fail verdict, a JSON document and a plain text
 * table. All three read the same level list and optional error, and change neither.
 */
#include "Game/Autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Tarnwick {

// An empty list without an error counts as all cleared, because all_of is true over nothing. An
// error makes the answer false even if each recorded level was cleared.
bool AutoplayReport::allCleared() const {
    return !error &&
           std::all_of(levels.begin(), levels.end(), [](const auto& level) { return level.cleared; });
}

std::string AutoplayReport::ToJson() const {
    nlohmann::ordered_json document;
    // Set before the loop so that a run with no results still writes an empty array.
    document["levels"] = nlohmann::ordered_json::array();
    for (const AutoplayLevelResult& level : levels) {
        nlohmann::ordered_json entry;
        entry["name"] = level.name;
        entry["cleared"] = level.cleared;
        // Game time in whole frames: three decimals say it exactly at any common frame rate.
        entry["seconds"] = std::round(level.seconds * 1000.0) / 1000.0;
        entry["presses"] = level.presses;
        entry["crashes"] = level.crashes;
        entry["near_misses"] = level.near_misses;
        document["levels"].push_back(std::move(entry));
    }
    if (error) {
        document["error"] = *error;
    }
    return document.dump(2) + "\n";
}

std::string AutoplayReport::Summary() const {
    std::string text;
    for (const AutoplayLevelResult& level : levels) {
        text += fmt::format("{:<16} {:<9} {:7.2f} s  {:3} presses  {:3} crashes  {:3} near misses\n",
                            level.name, level.cleared ? "cleared" : "NOT CLEARED", level.seconds,
                            level.presses, level.crashes, level.near_misses);
    }
    if (error) {
        text += "stopped: " + *error + "\n";
    }
    return text;
}

} // namespace Tarnwick
