#pragma once

#include "Engine/Core/BlockPool.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace Engine {

// A BlockPool for memory that is allocated where no owner can be named (a library's process-wide
// hook, a coroutine's frame), shared by the objects that use it. The first Share makes the pool; it
// goes, with its memory, once the last share has gone and the last block has come back, so blocks
// that outlive their makers are still taken back by the pool that handed them out. Without a pool,
// Allocate returns null and the caller uses the C++ heap, whose memory Free then declines. Safe to
// use from several threads.
//
// Sanitizer builds make no pool: every block comes from the heap, where AddressSanitizer guards it.
class SharedBlockPool {
public:
    // Told when the pool comes (true) and goes (false), under the pool's lock.
    using Listener = void (*)(bool active);

    struct Options {
        std::size_t minSlabBytes = 8192;
        // Size classes given a slab when the pool is made (0: none).
        std::size_t reservedUpTo = 0;
        Listener listener = nullptr;
    };

    explicit SharedBlockPool(Options options) : options_(options) {}
    // With blocks still out (objects of static lifetime), the pool stays for their frees: the
    // process's end gives its memory back.
    ~SharedBlockPool();
    SharedBlockPool(const SharedBlockPool&) = delete;
    SharedBlockPool& operator=(const SharedBlockPool&) = delete;

    class Share {
    public:
        explicit Share(SharedBlockPool& pool);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        SharedBlockPool* pool_; // null where no pool is made
    };

    // A block of the pool, or null (no pool, or larger than the pool serves).
    void* Allocate(std::size_t size);
    // Takes back a block of the pool; false, touching nothing, for other memory.
    bool Free(void* block);

    bool active() const;
    bool Owns(const void* block) const;
    std::size_t liveBlocks() const;

private:
    void Join();
    void Leave();
    // The pool as it goes, for release outside the lock.
    std::unique_ptr<BlockPool> RetireIfUnused();

    const Options options_;
    mutable std::mutex mutex_;
    std::unique_ptr<BlockPool> pool_;
    int shares_ = 0;
};

} // namespace Engine
