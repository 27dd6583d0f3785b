/*
 * Wraps a level index of either sign onto a table, whose count must be above zero.
 */
#include "Game/LevelIndex.h"

#include <limits>

namespace Tarnwick {

namespace {
std::int64_t Modulo(std::int64_t value, std::int64_t count) {
    // C++ remainders keep the dividend's sign: -1 with count 5 gives -1, and the added count makes
    // it 4.
    return ((value % count) + count) % count;
}
} // namespace

std::size_t TablePosition(std::int32_t index, std::size_t count) {
    return static_cast<std::size_t>(Modulo(index, static_cast<std::int64_t>(count)));
}

std::int32_t SteppedLevelIndex(std::int32_t index, std::int32_t step, std::size_t count) {
    // Widened to 64 bits so the sum cannot overflow before the range check.
    const std::int64_t next = static_cast<std::int64_t>(index) + step;
    if (next >= std::numeric_limits<std::int32_t>::min() &&
        next <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(next);
    }
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::int32_t>(
        Modulo(static_cast<std::int64_t>(TablePosition(index, count)) + step, n));
}

} // namespace Tarnwick
