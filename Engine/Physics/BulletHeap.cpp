/*
 * Routes Bullet's allocations through one process-wide block pool and falls back to malloc. A
 * share makes the pool active, the pool's listener then installs the two hook functions, and each
 * hook reaches the pool through the same function-local static.
 */
#include "Engine/Physics/BulletHeap.h"

#include "Engine/Core/SharedBlockPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstdlib>

namespace Engine {

namespace {

void* AllocateForBullet(std::size_t size);
void FreeForBullet(void* memory);

// Bullet's hook takes plain functions, so they find the heap here; it is set while the pool exists.
SharedBlockPool& TheHeap() {
    static SharedBlockPool heap(SharedBlockPool::Options{.listener = [](bool active) {
        if (active) {
            btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet);
        } else {
            // Null arguments make Bullet return to its default allocator.
            btAlignedAllocSetCustom(nullptr, nullptr);
        }
    }});
    return heap;
}

void* AllocateForBullet(std::size_t size) {
    if (void* block = TheHeap().Allocate(size)) {
        return block;
    }
    return std::malloc(size);
}

void FreeForBullet(void* memory) {
    // The pool says whether the block was its own; a refused one came from malloc.
    if (!TheHeap().Free(memory)) {
        std::free(memory);
    }
}

} // namespace

BulletHeap::Share::Share() : share_(TheHeap()) {}

BulletHeap::Share::~Share() = default;

bool BulletHeap::Installed() {
    return TheHeap().active();
}

bool BulletHeap::Owns(const void* memory) {
    return TheHeap().Owns(memory);
}

std::size_t BulletHeap::LiveBlocks() {
    return TheHeap().liveBlocks();
}

} // namespace Engine
