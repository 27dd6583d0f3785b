/*
 * Hands out pointer ids from two collections kept in step: a map from finger to id and a set of
 * ids in use, so an id is in the set exactly while some finger maps to it.
 */
#include "Engine/Platform/FingerIds.h"

namespace Engine {

std::int32_t FingerIds::Press(FingerKey finger) {
    if (const auto held = Find(finger)) {
        return *held; // a repeated press of a finger already down keeps its id
    }
    std::int32_t id = 0;
    // With 0 and 2 held, the search stops at 1.
    while (used_.contains(id)) {
        ++id;
    }
    used_.insert(id);
    held_[finger] = id;
    return id;
}

std::optional<std::int32_t> FingerIds::Find(FingerKey finger) const {
    const auto found = held_.find(finger);
    if (found == held_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::int32_t> FingerIds::Release(FingerKey finger) {
    const auto found = held_.find(finger);
    if (found == held_.end()) {
        return std::nullopt;
    }
    const std::int32_t id = found->second;
    used_.erase(id);
    held_.erase(found);
    return id;
}

} // namespace Engine
