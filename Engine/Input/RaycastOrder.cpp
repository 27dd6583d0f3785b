/*
 * Orders a pointer's hits by comparing one key at a time, going on to the next only when two hits
 * are equal on it. The sort applies that order in place to short lists and uses the library's
 * stable sort for longer ones.
 */
#include "Engine/Input/RaycastOrder.h"

#include "Engine/Input/IRaycaster.h"

#include <algorithm>

namespace Engine {

bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
    // Hits of one ray caster would tie on both priorities, and a hit without a module has none to
    // ask, so both cases go straight to the sorting keys.
    if (a.module != b.module && a.module != nullptr && b.module != nullptr) {
        if (a.module->sortOrderPriority() != b.module->sortOrderPriority()) {
            return a.module->sortOrderPriority() > b.module->sortOrderPriority();
        }
        if (a.module->renderOrderPriority() != b.module->renderOrderPriority()) {
            return a.module->renderOrderPriority() > b.module->renderOrderPriority();
        }
    }
    if (a.sortingLayer != b.sortingLayer) {
        return a.sortingLayer > b.sortingLayer;
    }
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder > b.sortingOrder;
    }
    // Depths of different ray casters are not comparable: if the earlier keys tie, depth 9 at
    // distance 5 loses to depth 1 at distance 2.
    if (a.module == b.module && a.depth != b.depth) {
        return a.depth > b.depth;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return a.index < b.index;
}

void SortRaycastResults(std::vector<RaycastResult>& results) {
    // A pointer's hits are a handful: an insertion sort keeps their order without the buffer a
    // stable sort takes from the heap on every cast.
    constexpr std::size_t kInPlace = 32;
    if (results.size() > kInPlace) {
        std::stable_sort(results.begin(), results.end(), RaycastComesFirst);
        return;
    }
    for (std::size_t i = 1; i < results.size(); ++i) {
        RaycastResult moving = std::move(results[i]);
        std::size_t j = i;
        for (; j > 0 && RaycastComesFirst(moving, results[j - 1]); --j) {
            results[j] = std::move(results[j - 1]);
        }
        results[j] = std::move(moving);
    }
}

} // namespace Engine
