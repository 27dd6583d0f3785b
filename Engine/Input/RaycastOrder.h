#pragma once

#include "Engine/Input/RaycastResult.h"

#include <vector>

namespace Engine {

// Whether hit `a` comes before hit `b`: higher ray caster priority, then higher render priority,
// sorting layer and sorting order, then (within one ray caster) greater depth, then the nearer
// distance, then the earlier index.
bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b);

// Sorts hits into that order, keeping the order of hits that tie.
void SortRaycastResults(std::vector<RaycastResult>& results);

} // namespace Engine
