/*
 * Checks the bot that plays levels unattended and the report it builds. The bot runs as a
 * component, so it advances only while the runtime steps. For each level it records a result when
 * the level is cleared or its time limit passes, and it finishes after the requested number of
 * levels or on a content error. The tests force clears or let the limit expire, then compare the
 * report with the game's stored progress.
 */
#include "Engine/Render/Components/Camera.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Tests/Game/GameFlowScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Tarnwick;
using GameFlowTest::GameFlowScene;

namespace {

// The fixture levels with a camera behind the hero and the bot playing them.
struct BotScene {
    GameFlowScene game{{.groups = {"LevelTable_Default"}}};
    AutoplayBot* bot = nullptr;

    explicit BotScene(AutoplayBot::Options options) {
        auto& camera = game.scene().CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0.0f, 6.0f, -14.0f});
        camera.AddComponent<Engine::Camera>();
        // The scene owns the component; bot is a plain pointer that is valid while game lives.
        bot = &game.scene().CreateGameObject("Bot").AddComponent<AutoplayBot>(options);
    }
    void StepUntilFinished(int limit) {
        // The frame limit ends the loop when the bot gets stuck, so callers check finished()
        // afterwards.
        for (int frame = 0; frame < limit && !bot->finished(); ++frame) {
            game.runtime.Step();
        }
    }
};

} // namespace

TEST(AutoplayBot, RecordsEachLevelAndQuitsOnceTheNextHasLoaded) {
    BotScene scene({.levels = 2});
    scene.game.runtime.Step(30);
    scene.game.level()->ForceClear();
    // One more frame lets the bot notice the forced clear and write its result.
    scene.game.runtime.Step();
    ASSERT_EQ(scene.bot->report().levels.size(), 1u);
    const AutoplayLevelResult& first = scene.bot->report().levels[0];
    EXPECT_EQ(first.name, "LevelA");
    EXPECT_TRUE(first.cleared);
    // Thirty frames come to 0.6 s, so a frame is about 0.02 s and the tolerance allows a count
    // that is one frame off.
    EXPECT_NEAR(first.seconds, 0.6, 0.021) << "game time from the load to the clear";
    EXPECT_GT(first.presses, 0) << "it presses while it plays";

    // The panel's three seconds pass, the next level loads and is played.
    scene.game.runtime.StepSeconds(3.2);
    ASSERT_EQ(scene.game.levelName(), "LevelB");
    scene.game.level()->ForceClear();
    // 400 frames are about 8 s, which leaves room for the panel's three seconds and the next load
    // before the bot quits.
    scene.StepUntilFinished(400);
    EXPECT_TRUE(scene.bot->finished());
    EXPECT_TRUE(scene.game.scene().application().quitRequested());
    EXPECT_EQ(scene.game.storedIndex(), 2) << "quits after the cleared level's index is stored";
    EXPECT_TRUE(scene.bot->report().allCleared());
}

TEST(AutoplayBot, GivesUpOnALevelAfterTheTimeLimitAndMovesOn) {
    BotScene scene({.levels = 1, .timeLimit = 1.0});
    scene.StepUntilFinished(200);
    ASSERT_TRUE(scene.bot->finished());
    const auto& levels = scene.bot->report().levels;
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_FALSE(levels[0].cleared);
    EXPECT_NEAR(levels[0].seconds, 1.0, 0.021);
    EXPECT_EQ(scene.game.storedIndex(), 1) << "skipped with the next-level move";
    // A level given up on still moves the stored index from 0 to 1, but sends no level-end event
    // to the service.
    EXPECT_TRUE(scene.game.service->levelEnds.empty());
    EXPECT_FALSE(scene.bot->report().allCleared());
}

TEST(AutoplayBot, AContentErrorStopsTheRun) {
    GameFlowScene game({.groups = {"LevelTable_Holes"}});
    auto& bot = game.scene().CreateGameObject("Bot").AddComponent<AutoplayBot>(AutoplayBot::Options{});
    game.runtime.Step(3);
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(bot.report().error, "レベルがないよ!! ファイル名=Nope");
    EXPECT_FALSE(bot.report().allCleared());
}

TEST(AutoplayReport, WritesTheLevelsInTheDocumentedShape) {
    AutoplayReport report;
    // The tiny excess in 12.3400001 must be rounded away in the output, while 120.02 keeps both
    // its decimals.
    report.levels.push_back({"Level3", true, 12.3400001, 9, 2, 1});
    report.levels.push_back({"Snow0", false, 120.02, 40, 0, 0});
    const auto json = nlohmann::json::parse(report.ToJson());
    const auto expected = nlohmann::json::parse(R"({"levels": [
        {"name": "Level3", "cleared": true, "seconds": 12.34, "presses": 9, "crashes": 2, "near_misses": 1},
        {"name": "Snow0", "cleared": false, "seconds": 120.02, "presses": 40, "crashes": 0, "near_misses": 0}]})");
    // Parsed values are compared, so spacing and key order don't matter. An extra key would fail,
    // which means "error" is left out while no error is set.
    EXPECT_EQ(json, expected);
    report.error = "broken";
    EXPECT_EQ(nlohmann::json::parse(report.ToJson())["error"], "broken");
}
