#pragma once

namespace Engine {

// Asks for the cache line at `address` ahead of its use, so that walks over objects scattered on the
// heap (tearing down a large subtree) wait for several misses at once rather than one after another.
// Only a hint: it never faults, and compilers without the builtin make it nothing.
inline void PrefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

} // namespace Engine
