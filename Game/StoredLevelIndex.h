#pragma once

#include "Engine/Core/Log.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class PreferenceStore;
}

namespace Tarnwick {

// The level index in the preference store, with a copy of it written in the same save, like the
// save record keeps its last good copy: a stored value of the wrong kind (a text where the index
// belongs) is damage, and sending the player back to the first level for it would lose the install's
// progress without a word.
struct StoredLevelIndex {
    static constexpr std::string_view key = "levelIndex";
    static constexpr std::string_view copyKey = "levelIndex.copy";

    // The stored index; 0 when none was ever stored. A damaged one comes back from the copy (or, for
    // an install from before the copy, from a text that holds a whole number), logged as a warning;
    // with neither, 0, logged as an error.
    static std::int32_t Read(const Engine::PreferenceStore& preferences, Engine::Log& log);
    // Sets the index and its copy; the caller saves.
    static void Write(Engine::PreferenceStore& preferences, std::int32_t index);
};

} // namespace Tarnwick
