// Every shipped level, as its tables name it, is cleared by the autoplay bot within 120 s of game
// time in both control schemes and, in the hold scheme, in each horizontal-move group (the bot steers
// with its finger while it holds, so each group's push or jet acts), and the camera keeps an unsteered
// hero in sight while it plays.
#include "Game/LevelTable.h"
#include "Tests/Game/Autoplay/ShippedGame.h"
#include "Tests/Game/Autoplay/SightLine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

using namespace Tarnwick;

namespace {

struct LevelCase {
    std::string table;
    std::int32_t index = 0;
    std::string level;
    std::string scheme;
    std::string horizontalMove;
};

std::filesystem::path ContentRoot() {
    return std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content";
}

// Each distinct level once per scheme, reached through the first table (by name) that holds it.
std::vector<LevelCase> ShippedCases() {
    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::directory_iterator(ContentRoot() / "LevelTables")) {
        tables.push_back(entry.path());
    }
    std::sort(tables.begin(), tables.end());
    std::vector<LevelCase> cases;
    std::set<std::string> seen;
    for (const auto& path : tables) {
        const std::string table = path.stem().string().substr(std::string_view("LevelTable_").size());
        const auto names = nlohmann::json::parse(std::ifstream(path))["levelNames"];
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string level = names[i].get<std::string>();
            if (!seen.insert(level).second) {
                continue;
            }
            // The hold scheme in every steering group; the tap scheme without steering.
            for (const char* move : {"On", "Off", "WithRocket"}) {
                cases.push_back({table, static_cast<std::int32_t>(i), level, "AnywhereV2", move});
            }
            cases.push_back({table, static_cast<std::int32_t>(i), level, "AnywhereHybrid", "Off"});
        }
    }
    return cases;
}

void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.level << " (" << c.table << "[" << c.index << "]) in " << c.scheme << ", HorizontalMove "
         << c.horizontalMove;
}

class ShippedLevel : public testing::TestWithParam<LevelCase> {};

} // namespace

TEST_P(ShippedLevel, TheBotClearsItWithinTwoMinutes) {
    const LevelCase& c = GetParam();
    // The system service draws the other groups of a fresh install at random.
    AutoplayTest::ShippedGame game(
        {{{"LevelTable", c.table}, {"ControlScheme", c.scheme}, {"HorizontalMove", c.horizontalMove}},
         c.index});
    auto& bot =
        game.scene().CreateGameObject("Bot").AddComponent<AutoplayBot>(AutoplayBot::Options{.levels = 1});
    // Two minutes of play, the panel's three seconds and a little more. After each frame: is the line
    // from the camera to the hero's root crossed by scenery drawn opaque?
    int seenFrames = 0;
    int hiddenFrames = 0;
    for (int frame = 0; frame < 60 * 130 && !bot.finished(); ++frame) {
        game.runtime.Step();
        const Level* level = game.main->level();
        const Player* hero = level != nullptr ? level->Player() : nullptr;
        if (hero == nullptr || !hero->RootBone || !game.main->FollowCamera) {
            continue;
        }
        ++seenFrames;
        // The line ends on the hero's body (its capsule is 0.35 thick around the root), not inside it.
        const glm::vec3 eye = game.main->FollowCamera->transform().position();
        const glm::vec3 root = hero->RootBone->position();
        const glm::vec3 skin = root + glm::normalize(eye - root) * 0.35f;
        if (AutoplayTest::HiddenBehindScenery(AutoplayTest::LevelScenery(level->gameObject(), *hero), eye,
                                              skin)) {
            ++hiddenFrames;
        }
    }
    ASSERT_TRUE(bot.finished());
    const AutoplayReport& report = bot.report();
    ASSERT_FALSE(report.error) << *report.error;
    ASSERT_EQ(report.levels.size(), 1u);
    EXPECT_EQ(report.levels[0].name, c.level);
    EXPECT_TRUE(report.levels[0].cleared)
        << c.level << " in " << c.scheme << ", " << c.horizontalMove << ": " << report.Summary();
    EXPECT_LT(report.levels[0].seconds, 120.0);
    ASSERT_GT(seenFrames, 0);
    const double hiddenShare = static_cast<double>(hiddenFrames) / seenFrames;
    std::cout << "sight line: " << c.level << " " << c.scheme << " " << c.horizontalMove << " hidden "
              << hiddenFrames << " of " << seenFrames << " frames\n";
    RecordProperty("hiddenFrames", hiddenFrames);
    RecordProperty("seenFrames", seenFrames);
    // The camera is held to its bound on the paths of an unsteered hero, the ones it was set up for; a
    // hero the finger pushes or jets sideways goes past scenery it was not (up to about 2% of frames
    // hidden), recorded above.
    if (c.horizontalMove == "Off") {
        EXPECT_LT(hiddenShare, 0.01) << c.level << ": the hero was behind opaque scenery in " << hiddenFrames
                                     << " of " << seenFrames << " frames";
    }
}

INSTANTIATE_TEST_SUITE_P(AllTables, ShippedLevel, testing::ValuesIn(ShippedCases()),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                             return param.param.level + "_" + param.param.scheme + "_" +
                                    param.param.horizontalMove;
                         });

TEST(ShippedTables, EveryTableNamesOnlyLevelsThatLoad) {
    AutoplayTest::ShippedGame game({});
    Engine::Resources& resources = Engine::Resources::Of(game.scene());
    for (const char* table : {"Default", "WithSnow", "2", "GW"}) {
        const auto levels = LevelTable::Load(resources, std::string(table));
        ASSERT_NE(levels, nullptr) << table;
        EXPECT_GE(levels->LevelNames().size(), 8u) << table;
        for (const std::string& name : levels->LevelNames()) {
            EXPECT_NE(resources.Load<Engine::Template>(name), nullptr) << table << " names " << name;
        }
    }
}

// While it holds a hook the bot slides its finger sideways, so the steering groups act: the push of
// "On" follows the slide, and the rocket's jet fires.
TEST(ShippedLevelSteering, TheBotSlidesItsHeldFingerAndTheRocketFires) {
    for (const char* move : {"On", "WithRocket"}) {
        AutoplayTest::ShippedGame game(
            {{{"LevelTable", "2"}, {"ControlScheme", "AnywhereV2"}, {"HorizontalMove", move}}, 0});
        auto& bot =
            game.scene().CreateGameObject("Bot").AddComponent<AutoplayBot>(AutoplayBot::Options{.levels = 1});
        float widestSlide = 0.0f;
        bool jetFired = false;
        for (int frame = 0; frame < 60 * 30 && !bot.finished(); ++frame) {
            game.runtime.Step();
            const Level* level = game.main->level();
            const Player* hero = level != nullptr ? level->Player() : nullptr;
            if (hero == nullptr || !hero->currentPointerState) {
                continue;
            }
            widestSlide = std::max(widestSlide, std::abs(hero->currentTapPos.x - hero->firstTapPos.x));
            for (const Player::GrapplingHook* hand : {&hero->Left, &hero->Right}) {
                jetFired = jetFired || (hand->PropelEffect && hand->PropelEffect->activeSelf());
            }
        }
        // A hundredth of the screen's short side is about eleven pixels here.
        const bool rocket = std::string(move) == "WithRocket";
        EXPECT_GT(widestSlide, rocket ? Player::JetDeadZone : 0.01f) << move;
        EXPECT_EQ(jetFired, rocket) << move;
    }
}
