#pragma once

#include "Engine/Core/SharedBlockPool.h"

#include <cstddef>

namespace Engine {

// Where Bullet's memory comes from while physics worlds exist. Bullet allocates through one
// process-wide hook; with the heap installed, its small blocks (broadphase nodes and proxies, pair
// algorithms, contact and child arrays, bodies and shapes) come from the free lists of a BlockPool,
// so what a world frees as bodies rest, wake and pair anew is reused and a steady step takes nothing
// from the C heap. Larger blocks still go to malloc.
//
// Every PhysicsWorld holds a Share. The first share installs the heap (a SharedBlockPool); it is
// uninstalled and its memory released once the last share has gone and every block it handed out
// has come back, so worlds that come and go (tests) or live side by side share one heap, and nothing
// Bullet frees late is handed to the wrong allocator. Memory Bullet took before the heap was
// installed goes back to malloc.
//
// Sanitizer builds keep Bullet on malloc, where AddressSanitizer guards every allocation: there a
// share does nothing.
class BulletHeap {
public:
    class Share {
    public:
        Share();
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        SharedBlockPool::Share share_;
    };

    // Whether Bullet allocates from the heap now.
    static bool Installed();
    // Whether `memory` is a block of the installed heap.
    static bool Owns(const void* memory);
    // Blocks of the installed heap Bullet holds now.
    static std::size_t LiveBlocks();
};

} // namespace Engine
