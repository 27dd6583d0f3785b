#pragma once

#include <cstddef>
#include <cstdint>

namespace TestSupport {

// What the process has allocated so far, on every thread. A program counts only when it links
// `tarnwick_bench_allocations`, whose replacement allocation functions keep the tally: global operator
// new in every build, and malloc, calloc and realloc too outside sanitizer builds (the sanitizers own
// those), so allocations by C libraries and Bullet count as well.
struct AllocationTally {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;

    AllocationTally operator-(const AllocationTally& earlier) const {
        return {count - earlier.count, bytes - earlier.bytes};
    }
};

AllocationTally AllocationsSoFar();
// Those of the calling thread alone (a frame's own work, without what workers load meanwhile).
AllocationTally AllocationsOfThisThread();

// Whether malloc itself is counted in this build (false under the sanitizers: operator new only).
bool CountsMalloc();

// Finding the sites: while tracing is on, the call stack of each allocation of the thread that turned
// it on is kept (a fixed
// number of them, without allocating); PrintAllocationSites writes the distinct stacks with their
// counts to standard error, most frequent first (link with ENABLE_EXPORTS for function names).
void TraceAllocations(bool on);
// Where the trace stands, and dropping what was traced since (a frame that turned out not to count).
std::size_t TraceMark();
void DropTracesSince(std::size_t mark);
void PrintAllocationSites();

} // namespace TestSupport
