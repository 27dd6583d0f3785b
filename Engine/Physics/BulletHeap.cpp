#include "Engine/Physics/BulletHeap.h"

#include "Engine/Physics/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstdlib>
#include <memory>
#include <mutex>

// GCC names AddressSanitizer builds by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_BULLET_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_BULLET_HEAP 0
#endif
#endif
#ifndef TARNWICK_BULLET_HEAP
#define TARNWICK_BULLET_HEAP 1
#endif

namespace Engine {

namespace {

// The heap as installed: Bullet's hook takes plain functions, so they find it here.
struct Installation {
    std::mutex mutex;
    std::unique_ptr<BlockPool> pool; // while installed
    int shares = 0;

    // At exit with Bullet blocks still out (objects of static lifetime), the pool stays for their
    // frees: the process's end gives its memory back.
    ~Installation() {
        if (pool != nullptr && pool->liveBlocks() > 0) {
            static_cast<void>(pool.release());
        }
    }
};

Installation& TheInstallation() {
    static Installation installation;
    return installation;
}

void* AllocateForBullet(std::size_t size) {
    Installation& installation = TheInstallation();
    {
        const std::lock_guard lock(installation.mutex);
        if (void* block = installation.pool->Allocate(size)) {
            return block;
        }
    }
    return std::malloc(size);
}

void FreeForBullet(void* memory) {
    Installation& installation = TheInstallation();
    std::unique_ptr<BlockPool> retired; // released outside the lock
    {
        const std::lock_guard lock(installation.mutex);
        if (installation.pool != nullptr && installation.pool->Free(memory)) {
            if (installation.shares == 0 && installation.pool->liveBlocks() == 0) {
                btAlignedAllocSetCustom(nullptr, nullptr);
                retired = std::move(installation.pool);
            }
            return;
        }
    }
    std::free(memory);
}

} // namespace

BulletHeap::Share::Share() {
    if constexpr (TARNWICK_BULLET_HEAP != 0) {
        Installation& installation = TheInstallation();
        const std::lock_guard lock(installation.mutex);
        ++installation.shares;
        if (installation.pool == nullptr) {
            installation.pool = std::make_unique<BlockPool>();
            btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet);
        }
    }
}

BulletHeap::Share::~Share() {
    if constexpr (TARNWICK_BULLET_HEAP != 0) {
        Installation& installation = TheInstallation();
        std::unique_ptr<BlockPool> retired;
        const std::lock_guard lock(installation.mutex);
        if (--installation.shares == 0 && installation.pool->liveBlocks() == 0) {
            btAlignedAllocSetCustom(nullptr, nullptr);
            retired = std::move(installation.pool);
        }
    }
}

bool BulletHeap::Installed() {
    Installation& installation = TheInstallation();
    const std::lock_guard lock(installation.mutex);
    return installation.pool != nullptr;
}

bool BulletHeap::Owns(const void* memory) {
    Installation& installation = TheInstallation();
    const std::lock_guard lock(installation.mutex);
    return installation.pool != nullptr && installation.pool->Owns(memory);
}

std::size_t BulletHeap::LiveBlocks() {
    Installation& installation = TheInstallation();
    const std::lock_guard lock(installation.mutex);
    return installation.pool != nullptr ? installation.pool->liveBlocks() : 0;
}

} // namespace Engine
