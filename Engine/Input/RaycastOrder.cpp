#include "Engine/Input/RaycastOrder.h"

#include "Engine/Input/IRaycaster.h"

#include <algorithm>

namespace Engine {

bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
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
    if (a.module == b.module && a.depth != b.depth) {
        return a.depth > b.depth;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return a.index < b.index;
}

void SortRaycastResults(std::vector<RaycastResult>& results) {
    std::stable_sort(results.begin(), results.end(), RaycastComesFirst);
}

} // namespace Engine
