#pragma once

#include <cstdint>

namespace Stacker {

// Stacker's own part of the save record (the service's user data slot), as JSON in this key order.
struct StackerRecord {
    std::int32_t bestScore = 0;   // the most blocks stacked in one run
    std::int32_t runsPlayed = 0;  // runs that ended with a miss
    std::int32_t totalBlocks = 0; // blocks stacked over all runs

    template <class V>
    void Fields(V& v) {
        v("bestScore", bestScore);
        v("runsPlayed", runsPlayed);
        v("totalBlocks", totalBlocks);
    }

    friend bool operator==(const StackerRecord&, const StackerRecord&) = default;
};

} // namespace Stacker
