#include "Engine/Core/Scene.h"
#include "Engine/Physics/BlockPool.h"
#include "Engine/Physics/BulletHeap.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace Engine;

namespace {

bool Aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % BlockPool::kAlignment == 0;
}

} // namespace

// Blocks of every size the pool serves are aligned, hold their bytes apart from each other and come
// back: a freed block is the next one of its size, and no slab is added for it.
TEST(BlockPoolTest, BlocksAreDisjointAlignedAndReused) {
    BlockPool pool;
    struct Held {
        unsigned char* block;
        std::size_t size;
    };
    std::vector<Held> held;
    for (std::size_t size :
         {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{71}, std::size_t{257},
          std::size_t{1000}, std::size_t{4097}, BlockPool::kLargestBlock}) {
        for (int copy = 0; copy < 40; ++copy) {
            auto* block = static_cast<unsigned char*>(pool.Allocate(size));
            ASSERT_NE(block, nullptr) << size;
            EXPECT_TRUE(Aligned(block)) << size;
            std::memset(block, static_cast<int>(held.size() % 251), size);
            held.push_back({block, size});
        }
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto fill = static_cast<unsigned char>(i % 251);
        ASSERT_TRUE(std::all_of(held[i].block, held[i].block + held[i].size,
                                [fill](unsigned char byte) { return byte == fill; }))
            << "block " << i << " of " << held[i].size << " bytes was overwritten";
    }
    EXPECT_EQ(pool.liveBlocks(), held.size());

    const std::size_t slabBytes = pool.slabBytes();
    for (const Held& h : held) {
        EXPECT_TRUE(pool.Free(h.block));
    }
    EXPECT_EQ(pool.liveBlocks(), 0u);
    void* again = pool.Allocate(71);
    EXPECT_EQ(again, held[3 * 40 + 39].block); // the last one of its class freed
    for (std::size_t i = 1; i < held.size(); ++i) {
        pool.Allocate(held[i].size);
    }
    EXPECT_EQ(pool.slabBytes(), slabBytes);
}

TEST(BlockPoolTest, RefusesWhatItDoesNotServe) {
    BlockPool pool;
    EXPECT_EQ(pool.Allocate(0), nullptr);
    EXPECT_EQ(pool.Allocate(BlockPool::kLargestBlock + 1), nullptr);
    EXPECT_EQ(pool.liveBlocks(), 0u);

    void* mine = pool.Allocate(64);
    auto foreign = std::make_unique<std::uint64_t[]>(8);
    EXPECT_TRUE(pool.Owns(mine));
    EXPECT_FALSE(pool.Owns(foreign.get()));
    EXPECT_FALSE(pool.Free(foreign.get()));
    EXPECT_EQ(pool.liveBlocks(), 1u);
    EXPECT_TRUE(pool.Free(mine));
}

// The heap is installed while a world exists, shared by worlds side by side, and stays for blocks
// Bullet frees after the last world has gone. (Bullet's static objects may keep blocks of earlier
// worlds in this process: the fixed body of joints keeps its constraint list.)
TEST(BulletHeapTest, LivesFromTheFirstWorldToTheLastBlock) {
    Scene scene;
    const bool keptByEarlierWorlds = BulletHeap::Installed();
    const std::size_t kept = BulletHeap::LiveBlocks();
    std::optional<PhysicsWorld> first(std::in_place, scene);
    if (!BulletHeap::Installed()) {
        GTEST_SKIP() << "sanitizer build: Bullet allocates from malloc";
    }
    void* early = btAlignedAlloc(48, 16);
    EXPECT_TRUE(BulletHeap::Owns(early));
    {
        PhysicsWorld second(scene);
        first.reset();
        EXPECT_TRUE(BulletHeap::Installed());
    }
    EXPECT_TRUE(BulletHeap::Installed()) << "a block is still out";
    EXPECT_EQ(BulletHeap::LiveBlocks(), kept + 1);
    btAlignedFree(early);
    EXPECT_EQ(BulletHeap::Installed(), keptByEarlierWorlds);

    // What Bullet took from malloc goes back there, through the heap as well.
    void* large = nullptr;
    {
        PhysicsWorld world(scene);
        large = btAlignedAlloc(BlockPool::kLargestBlock * 2, 16);
        EXPECT_FALSE(BulletHeap::Owns(large));
    }
    void* before = btAlignedAlloc(48, 16);
    {
        PhysicsWorld world(scene);
        EXPECT_EQ(BulletHeap::Owns(before), keptByEarlierWorlds);
        btAlignedFree(before);
        btAlignedFree(large);
    }
    EXPECT_EQ(BulletHeap::Installed(), keptByEarlierWorlds);
}
