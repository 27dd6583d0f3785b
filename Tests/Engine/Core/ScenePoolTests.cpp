#include "Engine/Core/BlockPooling.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/ScenePool.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace Engine;

// The pool goes with the last of its owner and its blocks, whichever comes last; blocks of every
// size, pooled or from the heap, come back by their size.
TEST(ScenePoolTest, StaysUntilItsOwnerAndItsLastBlockHaveGone) {
    auto pool = ScenePool::Make();
    const std::weak_ptr<ScenePool> watch = pool;
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (std::size_t size : {std::size_t{1}, std::size_t{48}, std::size_t{200}, BlockPool::kLargestBlock,
                             BlockPool::kLargestBlock + 1}) {
        blocks.emplace_back(pool->Allocate(size), size);
    }
    {
        std::vector<int, ScenePool::Allocator<int>> list{ScenePool::Allocator<int>(pool.get())};
        list.assign(5000, 7); // more than the pool serves in one block
        EXPECT_EQ(pool->liveBlocks(), blocks.size() + 1);
    }
    auto token = pool->NewToken();
    for (auto [block, size] : blocks) {
        pool->Free(block, size);
    }
    EXPECT_EQ(pool->liveBlocks(), 1u);

    pool.reset();
    EXPECT_FALSE(watch.expired()) << "the token still holds it";
    token.reset();
    EXPECT_TRUE(watch.expired());

    auto unused = ScenePool::Make();
    const std::weak_ptr<ScenePool> watchUnused = unused;
    unused.reset();
    EXPECT_TRUE(watchUnused.expired()) << "with no block out, the owner's going is the pool's";
}

namespace {
// A component whose Component base is not where the object starts: the block must go back from the
// object's start.
struct Listed {
    virtual ~Listed() = default;
    std::uint64_t slot = 0;
};
struct ListedBehaviour final : Listed, Behaviour {};
} // namespace

// Refs kept past their scene still read none, and the tokens they hold go back safely afterwards;
// a component whose bases put it at an offset frees the block it was made in.
TEST(ScenePoolTest, RefsOutliveTheSceneAndOffsetComponentsFreeTheirBlock) {
    Ref<GameObject> object;
    Ref<Transform> transform;
    {
        Scene scene;
        GameObject& made = scene.CreateGameObject("Made");
        object = made;
        transform = made.transform();

        auto& listed = made.AddComponent<ListedBehaviour>();
        void* block = &static_cast<Listed&>(listed);
        ASSERT_NE(block, static_cast<void*>(&static_cast<Component&>(listed)));
        Ref<Component> listedRef(listed);
        scene.Destroy(listed);
        scene.Frame(0.01);
        EXPECT_FALSE(listedRef);
        auto& again = made.AddComponent<ListedBehaviour>();
        if (kPoolsBlocks) {
            EXPECT_EQ(static_cast<void*>(&static_cast<Listed&>(again)), block)
                << "the freed block is the next one of its size";
        }
        EXPECT_TRUE(object);
    }
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    object.Reset();
    transform.Reset();
}
