#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

// One stored preference: an int or a text, like the values the game keeps on the device.
using PreferenceValue = std::variant<std::int32_t, std::string>;

// Every preference by key (transparent comparison so string_view keys need no copy to look up).
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Changes since the last save, by key: a value to write, or none to delete the key.
using PreferenceChanges = std::map<std::string, std::optional<PreferenceValue>, std::less<>>;

} // namespace Engine
