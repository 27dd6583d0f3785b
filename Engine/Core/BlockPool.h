#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Small blocks served by size class, carved from slabs the pool keeps until it goes: a freed block
// is handed out again to the next request of its class without going to the C heap. A class out of
// free blocks takes a new slab with half as many blocks again as it has (at least `minSlabBytes` of
// them), so the peaks of a run grow it a few times and then no more. Not thread-safe.
//
// Each class keeps its freed blocks as a stack of addresses beside the blocks, not as a list
// threaded through them: handing out a run of blocks reads the stack in order instead of waiting on
// each block's memory for the address of the next, which is what makes a list slow once the blocks
// no longer fit in the cache. A new slab's blocks are carved in address order as they are asked for.
class BlockPool {
public:
    static constexpr std::size_t kAlignment = 16;
    // Requests above this are not served from the pool.
    static constexpr std::size_t kLargestBlock = 16384;
    static constexpr std::size_t kClassCount = 40;

    explicit BlockPool(std::size_t minSlabBytes = 8192) : minSlabBytes_(minSlabBytes) {}
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of at least `size` bytes aligned to kAlignment, or null when `size` is 0 or above
    // kLargestBlock.
    void* Allocate(std::size_t size);
    // Takes back a block this pool handed out and returns true; returns false, touching nothing, for
    // any other address.
    bool Free(void* block);
    // Takes back a block of this pool asked for with `size` bytes, without looking for its slab.
    void Free(void* block, std::size_t size);
    bool Owns(const void* block) const;
    // Gives every size class up to `size` bytes its first slab now, so that the first blocks of
    // those sizes need no slab later.
    void ReserveClassesUpTo(std::size_t size);

    // Blocks handed out and not yet freed.
    std::size_t liveBlocks() const { return liveBlocks_; }
    // Bytes taken from the C heap for slabs.
    std::size_t slabBytes() const { return slabBytes_; }

private:
    struct SizeClass {
        std::vector<void*> free;     // most recently freed last; room for every block of the class
        std::uintptr_t uncarved = 0; // the newest slab's blocks not handed out yet: [uncarved, end)
        std::uintptr_t end = 0;
        std::size_t blocks = 0; // in the class's slabs, free or not
    };
    struct Slab {
        std::uintptr_t begin;
        std::uintptr_t end;
        std::size_t sizeClass;
        std::unique_ptr<std::byte[]> memory;
    };

    static const std::array<std::size_t, kClassCount>& ClassSizes();
    // The class of a size from 1 to kLargestBlock.
    static std::size_t ClassOf(std::size_t size);
    void Grow(std::size_t sizeClass);
    const Slab* SlabOf(const void* block) const;

    std::size_t minSlabBytes_;
    std::array<SizeClass, kClassCount> classes_{};
    std::vector<Slab> slabs_; // by address
    std::size_t liveBlocks_ = 0;
    std::size_t slabBytes_ = 0;
};

} // namespace Engine
