#include "Engine/Core/BlockPool.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BulletHeap.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>
#include <optional>

using namespace Engine;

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
