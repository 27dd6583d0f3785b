#include "Engine/Core/BlockPool.h"
#include "Engine/Core/SharedBlockPool.h"

#include <algorithm>
#include <cstdint>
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

// A shared pool is made by its first share and goes once the last share has gone and the last
// block has come back, telling its listener both times; memory it did not hand out is declined.
TEST(SharedBlockPoolTest, LivesFromTheFirstShareToTheLastBlock) {
    static int comings = 0;
    static int goings = 0;
    comings = goings = 0;
    SharedBlockPool pool(SharedBlockPool::Options{
        .reservedUpTo = 256, .listener = [](bool active) { ++(active ? comings : goings); }});
    EXPECT_EQ(pool.Allocate(64), nullptr) << "no pool before the first share";
    std::optional<SharedBlockPool::Share> first(std::in_place, pool);
    if (!pool.active()) {
        GTEST_SKIP() << "sanitizer build: blocks come from the heap";
    }
    void* block = pool.Allocate(64);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(pool.Owns(block));
    EXPECT_EQ(pool.Allocate(BlockPool::kLargestBlock + 1), nullptr);
    {
        SharedBlockPool::Share second(pool);
        first.reset();
    }
    EXPECT_TRUE(pool.active()) << "a block is still out";
    auto foreign = std::make_unique<std::uint64_t[]>(8);
    EXPECT_FALSE(pool.Free(foreign.get()));
    EXPECT_TRUE(pool.Free(block));
    EXPECT_FALSE(pool.active());
    EXPECT_EQ(comings, 1);
    EXPECT_EQ(goings, 1);
    EXPECT_FALSE(pool.Free(block)) << "a pool that has gone declines";

    { SharedBlockPool::Share again(pool); }
    EXPECT_EQ(comings, 2);
    EXPECT_EQ(goings, 2);
}
