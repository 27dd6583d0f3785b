/*
 * Checks how a level gathers its hook points, who can clear it and how a clear and a loss combine.
 * The first two tests run the whole game flow, where the first frame loads a level from the chosen
 * table; the last uses a bare Level in an empty scene, as ending it needs neither hero nor goal.
 */
#include "Engine/Physics/SphereCollider.h"
#include "Tests/Game/GameFlowScene.h"

#include <gtest/gtest.h>

using namespace Tarnwick;
using GameFlowTest::GameFlowScene;

namespace {
// Keeps the order of the list, so comparing the result checks sorting and membership together.
std::vector<float> Zs(const std::vector<Engine::Ref<Engine::Transform>>& points) {
    std::vector<float> zs;
    for (const auto& point : points) {
        zs.push_back(point->position().z);
    }
    return zs;
}
} // namespace

TEST(Level, SortsTheScenesHookPointsByZAndSplitsThemBySide) {
    GameFlowScene game({.groups = {"LevelTable_Points"}});
    // Hook points anywhere in the scene count, not only the level's.
    auto& outside = game.scene().CreateGameObject("Outside");
    // The tag is set before the first frame because the level collects its points when it loads.
    outside.SetTag("HookPoint");
    outside.transform().SetPosition({5.0f, 0.0f, 15.0f});
    game.runtime.Step();
    Level& level = *game.level();
    EXPECT_EQ(Zs(level.HookableAll), (std::vector<float>{10, 15, 20, 30})) << "the inactive one is left out";
    EXPECT_EQ(Zs(level.HookableLeft), (std::vector<float>{10, 30})) << "x = 0 is the left";
    EXPECT_EQ(Zs(level.HookableRight), (std::vector<float>{15, 20}));
    ASSERT_TRUE(level.HookPoints);
    EXPECT_EQ(level.HookPoints->gameObject().name(), "HookPoints");
    ASSERT_NE(level.Player(), nullptr);
    EXPECT_EQ(level.Goal->level().get(), &level);
}

TEST(Level, TheHeroReachingTheGoalClearsItAndNothingElseDoes) {
    GameFlowScene game({.groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    Level& level = *game.level();
    const glm::vec3 goal = level.Goal->transform().position();

    auto& stranger = game.scene().CreateGameObject("Stranger", &level.transform());
    // With a body, a collider and a place under the level, the stranger differs from the hero in
    // what it is, not in whether it can touch the goal. Without gravity it stays there for all
    // three frames.
    stranger.AddComponent<Engine::Rigidbody>().SetUseGravity(false);
    stranger.AddComponent<Engine::SphereCollider>();
    stranger.transform().SetPosition(goal);
    game.runtime.Step(3);
    EXPECT_FALSE(level.End());

    level.Player()->RootBone->SetPosition(goal);
    game.runtime.Step();
    EXPECT_TRUE(level.End());
    EXPECT_TRUE(level.Cleared());
}

TEST(Level, EndsOnceAndAClearOutlivesALoss) {
    Engine::Scene scene;
    Level& level = scene.CreateGameObject("Level").AddComponent<Level>();
    EXPECT_FALSE(level.End());
    level.LoseLevel();
    EXPECT_TRUE(level.End());
    EXPECT_FALSE(level.Cleared());
    // A clear still counts after a loss, and the loss that follows does not take it back.
    level.ForceClear();
    level.LoseLevel();
    EXPECT_TRUE(level.End());
    EXPECT_TRUE(level.Cleared());
}
