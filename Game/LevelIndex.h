#pragma once

#include <cstddef>
#include <cstdint>

namespace Tarnwick {

// The stored level index grows by one per cleared level without bound, and a previous-level move can
// take it below 0. The level played is the index's table position: the index modulo the table's size,
// counted from 0 for a negative index too.
std::size_t TablePosition(std::int32_t index, std::size_t count);

// The index `step` levels on from `index`. A step that would leave the range of a 32-bit index
// (a stored INT32_MAX, say) lands instead on the table position it reaches, a small index >= 0: the
// same level comes next, only the count shown to the player starts again.
std::int32_t SteppedLevelIndex(std::int32_t index, std::int32_t step, std::size_t count);

} // namespace Tarnwick
