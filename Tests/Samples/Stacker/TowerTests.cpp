// The tower as scene objects in a headless runtime over Stacker's content: a drop leaves the overlap on
// the stack and sends the overhang falling until it is gone; a miss adds nothing.
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Samples/Stacker/Game/FallingPiece.h"
#include "Samples/Stacker/Game/RegisterStackerComponents.h"
#include "Samples/Stacker/Game/Tower.h"

#include <gtest/gtest.h>

namespace Stacker {
namespace {

class TowerScene : public testing::Test {
protected:
    TowerScene() : runtime_(Engine::TestRuntimeOptions{.contentDirectory = STACKER_CONTENT_DIR}) {
        Engine::Resources& resources = Engine::Resources::Of(runtime_.scene());
        RegisterStackerComponents(resources);
        tower_ = &runtime_.scene().CreateGameObject("Tower").AddComponent<Tower>();
        tower_->blockPrefab = resources.Load<Engine::Template>("Prefabs/Block");
        tower_->piecePrefab = resources.Load<Engine::Template>("Prefabs/Piece");
        tower_->slideRange = 4.0f;
        tower_->Reset(Palette{});
    }

    std::size_t Pieces() const { return runtime_.scene().FindObjectsOfType<FallingPiece>().size(); }
    // Slides the moving block to `offset` from the top's centre, coming from -slideRange.
    void SlideTo(float offset, float speed) { tower_->ManualUpdate((tower_->slideRange + offset) / speed); }

    mutable Engine::TestRuntime runtime_;
    Tower* tower_ = nullptr;
};

TEST_F(TowerScene, ADropKeepsTheOverlapAndTheOverhangFallsAwayUntilItIsGone) {
    tower_->SpawnMoving(4.0f);
    ASSERT_TRUE(tower_->moving());
    EXPECT_EQ(tower_->axis(), Axis::X);
    EXPECT_FLOAT_EQ(tower_->moving()->center.x, -4.0f) << "it comes in from the end of its slide";
    SlideTo(1.0f, 4.0f);
    EXPECT_NEAR(tower_->moving()->center.x, 1.0f, 1e-5f);

    const auto result = tower_->Drop();
    ASSERT_TRUE(result && result->placed);
    EXPECT_EQ(tower_->placedCount(), 1);
    EXPECT_NEAR(tower_->top().center.x, 0.5f, 1e-5f);
    EXPECT_NEAR(tower_->top().size.x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(tower_->topHeight(), tower_->blockHeight);
    EXPECT_FALSE(tower_->moving());
    ASSERT_EQ(Pieces(), 1u);
    const float startHeight = runtime_.scene().FindObjectOfType<FallingPiece>()->transform().position().y;

    runtime_.StepSeconds(1.0);
    ASSERT_EQ(Pieces(), 1u);
    EXPECT_LT(runtime_.scene().FindObjectOfType<FallingPiece>()->transform().position().y,
              startHeight - 5.0f);
    runtime_.StepSeconds(2.0);
    EXPECT_EQ(Pieces(), 0u) << "gone after its lifetime";
}

TEST_F(TowerScene, BlocksAlternateTheirAxisAndAMissAddsNothing) {
    tower_->SpawnMoving(4.0f);
    SlideTo(0.0f, 4.0f);
    ASSERT_TRUE(tower_->Drop()->perfect);
    tower_->SpawnMoving(4.0f);
    EXPECT_EQ(tower_->axis(), Axis::Z);
    // Dropped where it appears, at the end of its slide: clear of the stack.
    const auto result = tower_->Drop();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->placed);
    EXPECT_EQ(tower_->placedCount(), 1);
    EXPECT_EQ(Pieces(), 1u) << "the whole block falls";
    EXPECT_FALSE(tower_->Drop()) << "nothing to drop until the next block";
}

TEST_F(TowerScene, AResetClearsTheStack) {
    tower_->SpawnMoving(4.0f);
    SlideTo(0.5f, 4.0f);
    tower_->Drop();
    tower_->Reset(Palette{});
    runtime_.Step();
    EXPECT_EQ(tower_->placedCount(), 0);
    EXPECT_EQ(Pieces(), 0u);
    EXPECT_EQ(tower_->gameObject().transform().childCount(), 1u) << "only the new base";
}

} // namespace
} // namespace Stacker
