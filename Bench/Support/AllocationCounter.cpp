// Replacement allocation functions that count. Linked as object code into the benchmark program, so
// they replace the library's definitions for the whole process.
#include "Bench/Support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <new>
#include <vector>

// GCC names AddressSanitizer builds by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_COUNTS_MALLOC 0
#endif
#endif
#ifndef TARNWICK_COUNTS_MALLOC
#define TARNWICK_COUNTS_MALLOC 1
#endif

namespace {

std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> allocatedBytes{0};

constexpr int kTraceDepth = 40;
constexpr std::size_t kTraceCapacity = 1 << 16;
struct Trace {
    void* frames[kTraceDepth];
    int depth;
    std::size_t bytes;
};
std::atomic<bool> tracing{false};
thread_local bool tracingThread = false;
std::atomic<std::size_t> traced{0};
Trace traces[kTraceCapacity];
thread_local bool insideTrace = false;

void Record(std::size_t size) {
    if (!tracing.load(std::memory_order_relaxed) || !tracingThread || insideTrace) {
        return;
    }
    const std::size_t slot = traced.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kTraceCapacity) {
        return;
    }
    insideTrace = true;
    traces[slot].depth = ::backtrace(traces[slot].frames, kTraceDepth);
    traces[slot].bytes = size;
    insideTrace = false;
}

// The calling thread's own tally (static TLS of the program: reading it allocates nothing).
thread_local std::uint64_t threadAllocations = 0;
thread_local std::uint64_t threadAllocatedBytes = 0;

void Count(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    ++threadAllocations;
    threadAllocatedBytes += size;
    Record(size);
}

constexpr bool kCountsMalloc = TARNWICK_COUNTS_MALLOC != 0;

} // namespace

namespace TestSupport {

AllocationTally AllocationsSoFar() {
    return {allocations.load(std::memory_order_relaxed), allocatedBytes.load(std::memory_order_relaxed)};
}

AllocationTally AllocationsOfThisThread() {
    return {threadAllocations, threadAllocatedBytes};
}

bool CountsMalloc() {
    return kCountsMalloc;
}

void TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before tracing.
        void* warm[2];
        ::backtrace(warm, 2);
    }
    tracingThread = on;
    tracing.store(on, std::memory_order_relaxed);
}

std::size_t TraceMark() {
    return traced.load();
}

void DropTracesSince(std::size_t mark) {
    traced.store(std::min(traced.load(), mark));
}

void PrintAllocationSites() {
    tracing.store(false, std::memory_order_relaxed);
    const std::size_t count = std::min(traced.load(), kTraceCapacity);
    struct Site {
        int times = 0;
        std::size_t bytes = 0;
    };
    std::map<std::vector<void*>, Site> sites;
    for (std::size_t i = 0; i < count; ++i) {
        // Skip the counting functions (the allocation function itself stays: it tells C from C++).
        const int skip = std::min(traces[i].depth, 2);
        Site& site = sites[std::vector<void*>(traces[i].frames + skip, traces[i].frames + traces[i].depth)];
        ++site.times;
        site.bytes += traces[i].bytes;
    }
    std::vector<std::pair<Site, const std::vector<void*>*>> order;
    for (const auto& [stack, site] : sites) {
        order.emplace_back(site, &stack);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first.times > b.first.times; });
    std::fprintf(stderr, "%zu allocations traced, %zu distinct stacks\n", count, order.size());
    for (const auto& [site, stack] : order) {
        std::fprintf(stderr, "== %d allocations (%zu bytes) from\n", site.times, site.bytes);
        ::backtrace_symbols_fd(stack->data(), static_cast<int>(stack->size()), 2);
    }
}

} // namespace TestSupport

// glibc keeps its own allocator reachable under these names; the C entry points below forward to them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

#if TARNWICK_COUNTS_MALLOC

// Every operator new of libstdc++ ends in malloc, so counting here counts C and C++ alike.
extern "C" void* malloc(std::size_t size) {
    Count(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, std::size_t size) {
    Count(size);
    return __libc_realloc(pointer, size);
}

#else

// Under the sanitizers malloc is theirs: count the C++ allocations alone.
void* operator new(std::size_t size) {
    Count(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* pointer) noexcept {
    std::free(pointer);
}

void operator delete[](void* pointer) noexcept {
    std::free(pointer);
}

void operator delete(void* pointer, std::size_t /*size*/) noexcept {
    std::free(pointer);
}

void operator delete[](void* pointer, std::size_t /*size*/) noexcept {
    std::free(pointer);
}

#endif
