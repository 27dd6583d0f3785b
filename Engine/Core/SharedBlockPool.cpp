/*
 * Makes one BlockPool on demand and drops it when nothing needs it any more, with every access
 * under mutex_. Join counts a share and makes the pool if there is none. The last share and the
 * last block can go in either order, so Leave and Free both end by asking RetireIfUnused.
 */
#include "Engine/Core/SharedBlockPool.h"

#include "Engine/Core/BlockPooling.h"

namespace Engine {

SharedBlockPool::~SharedBlockPool() {
    if (pool_ != nullptr && pool_->liveBlocks() > 0) {
        static_cast<void>(pool_.release());
    }
}

SharedBlockPool::Share::Share(SharedBlockPool& pool) : pool_(kPoolsBlocks ? &pool : nullptr) {
    if (pool_ != nullptr) {
        pool_->Join();
    }
}

SharedBlockPool::Share::~Share() {
    if (pool_ != nullptr) {
        pool_->Leave();
    }
}

void SharedBlockPool::Join() {
    const std::lock_guard lock(mutex_);
    ++shares_;
    // A pool kept alive by outstanding blocks is taken up again here, without a second listener
    // call.
    if (pool_ == nullptr) {
        pool_ = std::make_unique<BlockPool>(options_.minSlabBytes);
        pool_->ReserveClassesUpTo(options_.reservedUpTo);
        if (options_.listener != nullptr) {
            options_.listener(true);
        }
    }
}

void SharedBlockPool::Leave() {
    // Declared before the lock, so it is destroyed after it: the pool's memory is released with
    // the mutex already free.
    std::unique_ptr<BlockPool> retired;
    const std::lock_guard lock(mutex_);
    --shares_;
    retired = RetireIfUnused();
}

std::unique_ptr<BlockPool> SharedBlockPool::RetireIfUnused() {
    // With two blocks out when the last share leaves, the pool stays; the second Free retires it.
    if (shares_ > 0 || pool_ == nullptr || pool_->liveBlocks() > 0) {
        return nullptr;
    }
    if (options_.listener != nullptr) {
        options_.listener(false);
    }
    // The move leaves pool_ null, so the next Join makes a new pool.
    return std::move(pool_);
}

void* SharedBlockPool::Allocate(std::size_t size) {
    const std::lock_guard lock(mutex_);
    return pool_ != nullptr ? pool_->Allocate(size) : nullptr;
}

bool SharedBlockPool::Free(void* block) {
    std::unique_ptr<BlockPool> retired;
    const std::lock_guard lock(mutex_);
    if (pool_ == nullptr || !pool_->Free(block)) {
        return false;
    }
    retired = RetireIfUnused();
    return true;
}

bool SharedBlockPool::active() const {
    const std::lock_guard lock(mutex_);
    return pool_ != nullptr;
}

bool SharedBlockPool::Owns(const void* block) const {
    const std::lock_guard lock(mutex_);
    return pool_ != nullptr && pool_->Owns(block);
}

std::size_t SharedBlockPool::liveBlocks() const {
    const std::lock_guard lock(mutex_);
    return pool_ != nullptr ? pool_->liveBlocks() : 0;
}

} // namespace Engine
