#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

namespace Velkor::Collections {

// Hands out storage that starts on a cache-line boundary, so a container that lays related elements
// out in fixed-size groups can know which groups share a line. Stateless: any two compare equal.
// Written here because the standard library has none and no library of the stack offers one.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;

    static constexpr std::size_t LineBytes = 64;
    static constexpr std::align_val_t Alignment{std::max(LineBytes, alignof(T))};

    CacheLineAllocator() = default;
    // Implicit, as std::allocator's: containers convert between the element types they allocate.
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), Alignment)); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, Alignment); }

    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace Velkor::Collections
