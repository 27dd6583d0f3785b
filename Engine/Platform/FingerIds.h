#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace Engine {

// Gives each finger on a touch device a small pointer id for as long as it touches: the lowest id no
// other finger holds, so a lone finger is always 0 and ids stay small however long the app runs.
class FingerIds {
public:
    using FingerKey = std::pair<std::int64_t, std::int64_t>; // touch device, finger

    std::int32_t Press(FingerKey finger);
    // The id of a finger that is down; none for a finger never pressed here.
    std::optional<std::int32_t> Find(FingerKey finger) const;
    // Frees the finger's id; returns it (none for an unknown finger).
    std::optional<std::int32_t> Release(FingerKey finger);

private:
    std::map<FingerKey, std::int32_t> held_;
    std::set<std::int32_t> used_;
};

} // namespace Engine
