#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {

// Makes room for `size` elements in one step when the list is about to outgrow its storage, and at
// least doubles it, so that a list refilled every frame with a slowly rising count still grows
// geometrically. Never shrinks.
template <class T>
void ReserveGrowing(std::vector<T>& list, std::size_t size) {
    if (size > list.capacity()) {
        list.reserve(std::max(size, list.capacity() * 2));
    }
}

// Makes room for twice `size` elements when `size` no longer fits: a list sized at a level's start
// then also holds what play adds later (effects waking, a panel showing) without growing in play.
// Never shrinks.
template <class T>
void ReserveWithRoom(std::vector<T>& list, std::size_t size) {
    if (size > list.capacity()) {
        list.reserve(2 * size);
    }
}

} // namespace Engine
