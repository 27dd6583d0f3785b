// Replacement allocation functions that count. Linked as object code into the benchmark program, so
// they replace the library's definitions for the whole process.
#include "Bench/Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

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

void Count(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
}

constexpr bool kCountsMalloc = TARNWICK_COUNTS_MALLOC != 0;

} // namespace

namespace TestSupport {

AllocationTally AllocationsSoFar() {
    return {allocations.load(std::memory_order_relaxed), allocatedBytes.load(std::memory_order_relaxed)};
}

bool CountsMalloc() {
    return kCountsMalloc;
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
