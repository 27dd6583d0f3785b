#include "Engine/Input/Keyboard.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Game/LevelIndex.h"
#include "Game/LevelProgressView.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"
#include "Tests/Game/GameFlowScene.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Tarnwick;
using GameFlowTest::GameFlowScene;

namespace {
// The log tests compare whole messages, and the level's name is appended straight after the equals
// sign.
const std::string missingLevel = "レベルがないよ!! ファイル名=";
const std::string missingTable = "LevelTableが見つからなかったのでDefaultを使います";
} // namespace

TEST(MainStartUp, FixesTheFrameRateFromTheDisplay) {
    struct Case {
        Engine::RefreshRate rate;
        std::int32_t expected;
    };
    // Halves round to the even number: 121/2 is 60.5 and gives 60, while 123/2 is 61.5 and gives
    // 62. 60000/1001 is about 59.94 and gives 60.
    for (const Case& c : {Case{{60000, 1001}, 60}, Case{{121, 2}, 60}, Case{{123, 2}, 62}, Case{{90, 1}, 90},
                          Case{{60, 1}, 60}}) {
        EXPECT_EQ(Main::TargetFrameRateFor(c.rate), c.expected)
            << c.rate.numerator << "/" << c.rate.denominator;
    }
    GameFlowScene game({.refreshRate = {60000, 1001}});
    game.runtime.Step();
    EXPECT_EQ(game.scene().application().targetFrameRate(), 60);
}

TEST(MainStartUp, StartsTheServiceWithTheSixTestsAndPlaysTheFirstLevelOfAFreshDevice) {
    // Six empty groups leave the tests without an assignment, so their first values apply; for the
    // level table that is WithSnow.
    GameFlowScene game({.groups = {"", "", "", "", "", ""}});
    game.runtime.Step();
    EXPECT_EQ(game.service->manualStarts, 1);
    EXPECT_EQ(game.service->entryCount, 6u);
    EXPECT_EQ(game.main->abTests->LevelTableName, "WithSnow");
    EXPECT_EQ(game.main->levelIndex(), 0);
    EXPECT_EQ(game.levelName(), "LevelC") << "the first entry of the WithSnow table";
    EXPECT_EQ(game.kit->levelStarts, 1);
    EXPECT_EQ(game.service->levelStarts, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(game.panel->main->enabled());
    EXPECT_EQ(game.storedIndex(), std::nullopt) << "nothing is stored before a level ends";
}

TEST(MainLevelFlow, AClearShowsThePanelStoresTheNextIndexAndLoadsTheNextLevel) {
    // The default table holds LevelA, LevelB and LevelC. The stored index keeps counting past its
    // end, and only the remainder picks the entry: 7 % 3 = 1.
    GameFlowScene game({.storedLevelIndex = 7, .groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    ASSERT_EQ(game.levelName(), "LevelB") << "7 % 3";
    const auto stepsBefore = game.physicsSteps();
    game.runtime.Step(10);
    EXPECT_EQ(game.physicsSteps(), stepsBefore + 10) << "the driver steps physics once per fixed step";

    game.level()->ForceClear();
    game.runtime.Step();
    EXPECT_TRUE(game.panel->main->enabled());
    EXPECT_EQ(game.kit->levelEnds, std::vector<bool>{false});
    EXPECT_EQ(game.service->levelEnds, std::vector<bool>{true});
    EXPECT_EQ(game.storedIndex(), 8) << "stored at the clear: an exit during the panel keeps it";
    EXPECT_EQ(
        Engine::PreferenceStore(game.runtime.runtime().directories().dataPath).GetInt(Main::levelIndexKey, 0),
        8)
        << "on disk";

    // The level stays live through the three seconds: physics goes on. A restart there would replay
    // the cleared level under the panel: it is ignored.
    const auto clearedAt = game.scene().time().time();
    const auto stepsAtClear = game.physicsSteps();
    game.restart->onClick().Invoke();
    // Still the single load from start-up, so the click neither loaded a level nor closed the
    // panel.
    EXPECT_EQ(game.main->levelLoadCount(), 1);
    EXPECT_TRUE(game.panel->main->enabled());
    int frames = 0;
    // The cap turns an ad that never comes into a failed check instead of an endless loop.
    while (game.service->interstitials.empty() && frames < 1000) {
        game.runtime.Step();
        ++frames;
    }
    // The wait ends on a whole frame, so it may miss three seconds by one frame of 0.02 s plus
    // rounding.
    EXPECT_NEAR(game.scene().time().time() - clearedAt, 3.0, 0.021);
    EXPECT_EQ(game.physicsSteps(), stepsAtClear + frames);
    EXPECT_EQ(game.storedIndex(), 8);
    EXPECT_EQ(game.service->interstitials.size(), 1u);
    EXPECT_EQ(game.service->interstitials[0].first, 30.0f);
    EXPECT_EQ(game.service->interstitials[0].second, std::nullopt);
    EXPECT_EQ(game.levelName(), "LevelB") << "the next run starts in the next frame";

    game.runtime.Step();
    EXPECT_EQ(game.levelName(), "LevelC");
    EXPECT_FALSE(game.panel->main->enabled());
    EXPECT_EQ(game.kit->levelStarts, 2);
    // Waiting out the panel and loading the next level must not report the same clear a second
    // time.
    EXPECT_EQ(game.service->levelEnds.size(), 1u);
}

TEST(MainLevelFlow, JustLoopedOnlyForTheLastEntryOnTheFirstPass) {
    struct Case {
        std::int32_t index;
        bool justLooped;
    };
    // With three entries, index 2 is the last of the first pass. Index 5 is the same entry one
    // pass later and index 0 is not the last, so neither reports a loop.
    for (const Case& c : {Case{2, true}, Case{5, false}, Case{0, false}}) {
        GameFlowScene game({.storedLevelIndex = c.index, .groups = {"LevelTable_Default"}});
        game.runtime.Step(2);
        game.level()->ForceClear();
        game.runtime.Step();
        EXPECT_EQ(game.kit->levelEnds, std::vector<bool>{c.justLooped}) << "index " << c.index;
    }
}

TEST(MainLevelFlow, LevelMovesOverwriteEachOtherAndSkipTheClearSteps) {
    GameFlowScene game({.storedLevelIndex = 1, .groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    ASSERT_EQ(game.levelName(), "LevelB");
    game.service->OnNextLevelButton();
    game.service->OnNextLevelButton();
    // The second press replaces the first, so the stored index goes from 1 to 2 and not to 3.
    EXPECT_EQ(game.main->levelMoveRequest(), 1) << "requests do not add up";
    game.runtime.Step();
    EXPECT_EQ(game.storedIndex(), 2);
    EXPECT_EQ(game.main->levelMoveRequest(), std::nullopt);
    EXPECT_EQ(game.levelName(), "LevelB") << "the move loads in the frame after";
    game.runtime.Step();
    EXPECT_EQ(game.levelName(), "LevelC");

    game.service->OnNextLevelButton();
    game.service->OnPrevLevelButton();
    // The later request wins here too: next then previous leaves -1, which takes the index from 2
    // back to 1. The first frame stores it and the second loads the level.
    game.runtime.Step(2);
    EXPECT_EQ(game.storedIndex(), 1);
    EXPECT_EQ(game.levelName(), "LevelB");
    // A move leaves the level unfinished, so no end is reported, no ad is asked for and no panel
    // appears.
    EXPECT_TRUE(game.service->levelEnds.empty());
    EXPECT_TRUE(game.kit->levelEnds.empty());
    EXPECT_TRUE(game.service->interstitials.empty());
    EXPECT_FALSE(game.panel->main->enabled());
}

TEST(MainLevelFlow, APreviousLevelMoveBelowZeroWrapsToTheTableEnd) {
    GameFlowScene game({.groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    game.service->OnPrevLevelButton();
    game.runtime.Step(2);
    // The index is stored as -1, unwrapped; only the lookup folds it into the table, where -1
    // becomes position 2.
    EXPECT_EQ(game.storedIndex(), -1);
    EXPECT_EQ(game.levelName(), "LevelC");
}

TEST(MainLevelFlow, AStepPastTheIndexRangeLandsOnTheTablePositionItReaches) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t index;
        std::int32_t step;
        std::int32_t expected;
    };
    // Three entries: INT32_MAX sits at position 1, INT32_MIN at position 1.
    for (const Case& c :
         {Case{max, +1, 2}, Case{min, -1, 0}, Case{max - 1, +1, max}, Case{-1, -1, -2}, Case{5, +1, 6}}) {
        // Only a step that would overflow is folded: INT32_MAX at position 1 goes on to 2, and
        // INT32_MIN at position 1 goes back to 0. The other three fit the range and stay plain
        // sums, even below zero.
        EXPECT_EQ(SteppedLevelIndex(c.index, c.step, 3), c.expected) << c.index << " + " << c.step;
    }

    GameFlowScene cleared({.storedLevelIndex = max, .groups = {"LevelTable_Default"}});
    cleared.runtime.Step(2);
    ASSERT_EQ(cleared.levelName(), "LevelB");
    // The number shown is one more than the index and would overflow 32 bits here, so it is 64
    // bits wide.
    EXPECT_EQ(cleared.main->LevelNumber(), std::int64_t{max} + 1);
    cleared.level()->ForceClear();
    cleared.runtime.Step();
    EXPECT_EQ(cleared.storedIndex(), 2);
    // Just over the three seconds of the panel, so the next level is loaded when the name is read.
    cleared.runtime.StepSeconds(3.1);
    EXPECT_EQ(cleared.levelName(), "LevelC") << "the next table entry, as from any index";

    GameFlowScene moved({.storedLevelIndex = max, .groups = {"LevelTable_Default"}});
    moved.runtime.Step(2);
    // A requested move must step the index in the same way as a clear, with the same result of 2.
    moved.service->OnNextLevelButton();
    moved.runtime.Step();
    EXPECT_EQ(moved.storedIndex(), 2);
}

TEST(MainLevelFlow, ALostLevelIsPlayedAgainWithoutStoringAnything) {
    // 4 % 3 = 1 selects LevelB, and the replay has to find the same entry again.
    GameFlowScene game({.storedLevelIndex = 4, .groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    Level* lost = game.level();
    game.level()->LoseLevel();
    game.runtime.Step();
    // The routine has ended but no new one has begun; the next frame starts it and brings the
    // second load.
    EXPECT_FALSE(game.main->coLevelRunning());
    game.runtime.Step();
    EXPECT_NE(game.level(), lost);
    EXPECT_EQ(game.levelName(), "LevelB");
    EXPECT_EQ(game.main->levelLoadCount(), 2);
    EXPECT_EQ(game.storedIndex(), 4);
    EXPECT_TRUE(game.service->levelEnds.empty());
    EXPECT_TRUE(game.kit->levelEnds.empty());
}

TEST(MainLevelFlow, RestartReplacesTheLevelAndTheRoutineGoesOnWithTheNewOne) {
    GameFlowScene game({.storedLevelIndex = 1, .groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    Level* first = game.level();
    game.restart->onClick().Invoke();
    // No frame has run since the click, so the exchange happens inside the handler. The old level
    // is only looked at here, before the next frame.
    EXPECT_NE(game.level(), first);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(game.levelName(), "LevelB");
    EXPECT_EQ(game.kit->levelStarts, 2);
    EXPECT_EQ(game.service->levelStarts.size(), 2u);

    // The R key takes the same path as the button: one more load, the same index.
    game.scene().FindService<Engine::Keyboard>()->Handle(Engine::KeyEvent{.key = Engine::Key::R});
    EXPECT_EQ(game.main->levelLoadCount(), 3);
    EXPECT_EQ(game.main->levelIndex(), 1);

    game.runtime.Step();
    game.level()->ForceClear();
    game.runtime.Step();
    EXPECT_TRUE(game.panel->main->enabled()) << "the running routine saw the new level's clear";
    // A single report shows that the two restarts did not leave extra routines watching the level.
    EXPECT_EQ(game.service->levelEnds.size(), 1u);
}

TEST(MainLevelFlow, AMissingLevelStopsTheFlowUntilARestart) {
    GameFlowScene game({.groups = {"LevelTable_Holes"}});
    game.runtime.Step(10);
    // One message after ten frames: the failed load is not tried again by itself. The routine
    // stays marked as running, which keeps the driver from starting another.
    EXPECT_EQ(game.Messages(Engine::LogType::Exception), std::vector<std::string>{missingLevel + "Nope"});
    EXPECT_TRUE(game.main->coLevelRunning()) << "no further run starts";
    EXPECT_EQ(game.level(), nullptr);
    EXPECT_EQ(game.physicsSteps(), 0) << "physics stands still without a level";
    EXPECT_EQ(game.kit->levelStarts, 0);
    EXPECT_TRUE(game.service->levelStarts.empty());

    game.restart->onClick().Invoke();
    EXPECT_EQ(game.Messages(Engine::LogType::Exception).size(), 2u) << "a restart tries again";
}

TEST(MainLevelFlow, ABrokenLevelFileIsReportedByFileAndPath) {
    GameFlowScene game({.groups = {"LevelTable_BrokenLevel"}});
    game.runtime.Step(2);
    const auto errors = game.Messages(Engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BrokenLevel.json"), std::string::npos) << errors[0];
    // The path counts from zero, so it names the first component of the third child. The checks
    // look for parts of the message and leave its wording free.
    EXPECT_NE(errors[0].find("/children/2/components/0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("NoSuchComponent"), std::string::npos) << errors[0];
    EXPECT_EQ(game.level(), nullptr);
}

TEST(MainLevelFlow, ALevelWithoutAHeroIsAContentError) {
    GameFlowScene game({.groups = {"LevelTable_NoHero"}});
    game.runtime.Step(2);
    const auto errors = game.Messages(Engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoHeroLevel"), std::string::npos) << errors[0];
    // The missing hero has to be noticed before the level is reported as started.
    EXPECT_EQ(game.kit->levelStarts, 0);
}

TEST(MainLevelFlow, AHandPlacedLevelServesTheFirstLoadOnly) {
    GameFlowScene game({.groups = {"LevelTable_Default"}});
    auto placedTemplate = Engine::Resources::Of(game.scene()).Load<Engine::Template>("LevelC");
    // Placed under the driver before its first frame, because start-up is when it looks for a
    // level. LevelC is used since the table would begin with LevelA, so the name tells which
    // source won.
    Engine::GameObject& placed = game.scene().Instantiate(*placedTemplate, &game.main->transform());
    game.runtime.Step();
    EXPECT_EQ(game.level(), placed.GetComponent<Level>());
    EXPECT_EQ(game.Messages(Engine::LogType::Warning),
              std::vector<std::string>{"シーンに置いてあるレベルを使います。Resourcesからロードしません。"});
    game.level()->LoseLevel();
    game.runtime.Step(2);
    EXPECT_EQ(game.levelName(), "LevelA") << "loaded from the table";
    // Still the one warning from the first load; loading from the table adds none.
    EXPECT_EQ(game.Messages(Engine::LogType::Warning).size(), 1u);
}

TEST(MainLevelTable, ChoosesTheTableByTheTestAndFallsBackToDefault) {
    struct Case {
        std::string group;
        std::vector<std::string> names;
        std::size_t warnings;
    };
    // A name without a table file falls back to the default with a warning, while a group with
    // nothing after the underscore does so silently. "2" is a table of its own.
    for (const Case& c :
         {Case{"LevelTable_WithSnow", {"LevelC", "LevelA"}, 0},
          Case{"LevelTable_GW", {"LevelA", "LevelB", "LevelC"}, 1},
          Case{"LevelTable_", {"LevelA", "LevelB", "LevelC"}, 0}, Case{"LevelTable_2", {"Level0"}, 0}}) {
        GameFlowScene game({.groups = {c.group}});
        game.runtime.Step();
        EXPECT_EQ(game.main->levelNames(), c.names) << c.group;
        const auto warnings = game.Messages(Engine::LogType::Warning);
        EXPECT_EQ(warnings.size(), c.warnings) << c.group;
        if (!warnings.empty()) {
            EXPECT_EQ(warnings[0], missingTable);
        }
    }
}

TEST(MainLevelTable, ABrokenTableIsReportedByFileAndPath) {
    GameFlowScene game({.groups = {"LevelTable_Broken"}});
    game.runtime.Step();
    const auto errors = game.Messages(Engine::LogType::Exception);
    // The count is left open; only the first message is examined, for the file and the place
    // inside it.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("LevelTable_Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/levelNames"), std::string::npos) << errors[0];
}

TEST(MainAbTests, ForcedGroupsWinForOneRunAndLeaveTheStoredOnesAlone) {
    GameFlowScene game({.groups = {"LevelTable_WithSnow", "ControlScheme_AnywhereV2"}});
    // Added before the first frame, since the groups are settled during start-up. NearMiss has no
    // assigned group at all, and forcing it works just the same.
    game.scene().AddService(
        std::make_unique<Velkor::HyperCasual::AbTestOverrides>(Velkor::HyperCasual::AbTestOverrides{
            {{"ControlScheme", "AnywhereHybrid"}, {"NearMiss", "On"}, {"LevelTable", "Points"}}}));
    game.runtime.Step();
    EXPECT_EQ(game.main->abTests->ControlSchemeName, "AnywhereHybrid");
    EXPECT_EQ(game.main->abTests->NearMissName, "On");
    EXPECT_EQ(game.main->abTests->EffectName, "TrailsOff") << "not forced: the first value";
    EXPECT_EQ(game.levelName(), "HookPointLevel");
    // The forced values live beside the service's assignments and do not replace them, so a run
    // without overrides would find the old groups.
    EXPECT_EQ(game.service->groups,
              (std::vector<std::string>{"LevelTable_WithSnow", "ControlScheme_AnywhereV2"}));
}

TEST(MainAbTests, TheHeroIsHandedTheAssignedGroupsTheSpeedLinesAndTheHookPointTemplate) {
    GameFlowScene game({.groups = {"LevelTable_Default", "ControlScheme_AnywhereHybrid", "Effect_TrailsOn",
                                   "HorizontalMove_WithRocket", "NearMiss_On", "SpeedEffect_ParticleFew"}});
    auto& lines = game.scene().CreateGameObject("SpeedEffect").AddComponent<Engine::ParticleSystem>();
    // Switched off first, so that finding it active at the end proves the hero turned it on.
    lines.gameObject().SetActive(false);
    // Set before the first frame: the level loads there and its hero is given the settings at
    // once.
    game.main->SpeedEffect = &lines;
    // Any template stands in for the hook point: the hero only keeps it until it aims.
    game.main->HookPointPrefab = Engine::Resources::Of(game.scene()).Load<Engine::Template>("NoHeroLevel");
    game.runtime.Step();

    const HeroSettings settings = game.main->heroSettings();
    EXPECT_EQ(settings.controlScheme, "AnywhereHybrid");
    EXPECT_EQ(settings.effect, "TrailsOn");
    EXPECT_EQ(settings.horizontalMove, "WithRocket");
    EXPECT_EQ(settings.nearMiss, "On");
    EXPECT_EQ(settings.speedEffect, "ParticleFew");
    EXPECT_EQ(settings.speedLines.get(), &lines);
    EXPECT_EQ(settings.hookPointPrefab, game.main->HookPointPrefab);

    ASSERT_NE(game.level(), nullptr);
    // The settings above are what the driver hands out; these fields show that they reached the
    // hero, with the part of the group name before the underscore removed.
    const Player& hero = *game.level()->Player();
    EXPECT_EQ(hero.controlSchemeAb, "AnywhereHybrid");
    EXPECT_EQ(hero.effectAb, "TrailsOn");
    EXPECT_EQ(hero.horizontalMoveAb, "WithRocket");
    EXPECT_EQ(hero.nearMissAb, "On");
    EXPECT_EQ(hero.speedEffectAb, "ParticleFew");
    EXPECT_TRUE(lines.gameObject().activeSelf()) << "the hero switched the driver's speed lines on";
}

TEST(MainHaptics, TheClearPulsesStrongAndTheHerosCatchesAndCrashesReachTheService) {
    GameFlowScene game({.groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    const HeroSettings settings = game.main->heroSettings();
    ASSERT_TRUE(settings.onHookCaught && settings.onCrash);
    // Called directly in place of a real catch and crash. A catch gives the weak pulse and a crash
    // the strong one, so the clear below brings the strong count to 2.
    settings.onHookCaught();
    settings.onCrash();
    EXPECT_EQ(game.service->weakPulses, 1);
    EXPECT_EQ(game.service->strongPulses, 1);

    game.level()->ForceClear();
    game.runtime.Step();
    EXPECT_EQ(game.service->strongPulses, 2) << "the clear, with the panel";
    game.runtime.StepSeconds(1.0);
    EXPECT_EQ(game.service->strongPulses, 2) << "once per clear";
}

TEST(MainInput, TheMainPointerReachesTheHeroEveryFrame) {
    GameFlowScene game({.groups = {"LevelTable_Default"}});
    game.runtime.Step(2);
    game.runtime.PointerDown(0, {300.0f, 400.0f});
    // The hero learns of the press only when a frame passes it on, so each pointer event is
    // followed by one step.
    game.runtime.Step();
    EXPECT_TRUE(game.level()->Player()->currentPointerState);
    game.runtime.PointerUp(0, {300.0f, 400.0f});
    game.runtime.Step();
    EXPECT_FALSE(game.level()->Player()->currentPointerState);

    // Events that reach the driver's own object go to the touch input too.
    Engine::PointerEventData press;
    press.pointerId = 3;
    press.position = {10.0f, 20.0f};
    // Read back with no frame between, as the driver forwards the event to the touch input
    // directly. The id is 3, so the main pointer is not tied to id 0.
    game.main->OnPointerDown(press);
    EXPECT_TRUE(game.input->MainPointer().Down());
    game.main->OnPointerUp(press);
    EXPECT_FALSE(game.input->MainPointer().Down());
}

namespace {
// The in-play label and bar and the panel's caption, wired as the shipped scene wires them.
struct FinishScene {
    // The display is wired after the game scene is built but before a frame runs, so the first
    // level already finds its label, bar and caption.
    explicit FinishScene(GameFlowScene::Options options) : game(std::move(options)) {
        Engine::Scene& scene = game.scene();
        auto& viewObject = scene.CreateGameObject("LevelProgress");
        view = &viewObject.AddComponent<LevelProgressView>();
        view->Label = scene.CreateGameObject("Label", &viewObject.transform()).AddComponent<Engine::Text>();
        view->Fill =
            scene.CreateGameObject("Fill", &viewObject.transform()).AddComponent<Engine::RectTransform>();
        game.panel->caption = scene.CreateGameObject("Caption", &game.panel->gameObject().transform())
                                  .AddComponent<Engine::Text>();
        game.main->ProgressView = view;
    }
    std::string label() const { return view->Label->text(); }
    GameFlowScene game;
    LevelProgressView* view = nullptr;
};
} // namespace

TEST(MainFinish, TheLabelCountsFromOneAndThePanelNamesTheClearedLevel) {
    // The label shows the index plus one, not the place in the table: index 7 plays the second
    // entry but reads "Level 8".
    FinishScene finish({.storedLevelIndex = 7, .groups = {"LevelTable_Default"}});
    finish.game.runtime.Step(2);
    EXPECT_EQ(finish.label(), "Level 8");
    EXPECT_FALSE(finish.game.panel->caption->enabled()) << "the caption shows only with the badge";
    finish.game.level()->ForceClear();
    finish.game.runtime.Step();
    EXPECT_EQ(finish.game.panel->caption->text(), "Level 8 cleared");
    EXPECT_TRUE(finish.game.panel->caption->enabled());
    finish.game.runtime.StepSeconds(3.1);
    EXPECT_EQ(finish.label(), "Level 9");
    EXPECT_FALSE(finish.game.panel->caption->enabled());

    // Index -1 plus one would read "Level 0", so below zero the number comes from the position
    // instead: -1 wraps to 2, shown as 3.
    FinishScene wrapped({.storedLevelIndex = -1, .groups = {"LevelTable_Default"}});
    wrapped.game.runtime.Step(2);
    EXPECT_EQ(wrapped.label(), "Level 3") << "below zero the table position counts";
}

TEST(MainFinish, TheBarFollowsTheHeroToTheGoalWhereItIsCaught) {
    FinishScene finish({.groups = {"LevelTable_Default"}});
    finish.game.runtime.Step(2);
    ASSERT_EQ(finish.game.levelName(), "LevelA") << "the hero at z 0, the goal at z 20";
    EXPECT_NEAR(finish.view->progress(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(finish.view->Fill->anchorMax().x, finish.view->progress());
    Engine::Rigidbody& root =
        *finish.game.level()->Player()->RootBone->gameObject().GetComponent<Engine::Rigidbody>();
    // At 40 units per second a quarter of a second covers about 10 of the 20 units, near half the
    // bar. The limits of 0.3 and 0.7 leave room for the rest of the hero's body slowing the root.
    root.SetVelocity({0.0f, 0.0f, 40.0f});
    finish.game.runtime.Step(12); // a quarter of a second
    EXPECT_NEAR(finish.view->progress(), root.position().z / 20.0f, 1e-4f);
    EXPECT_GT(finish.view->progress(), 0.3f);
    EXPECT_LT(finish.view->progress(), 0.7f);

    int frames = 0;
    // The cap ends the flight after 100 frames if the goal is missed, and the assertion below then
    // fails.
    while (!finish.game.level()->Cleared() && frames < 100) {
        finish.game.runtime.Step();
        ++frames;
    }
    ASSERT_TRUE(finish.game.level()->Cleared()) << "the flight reaches the goal trigger";
    finish.game.runtime.Step();
    // Exactly 1 although the hero flies on behind the goal, so the bar does not run past its end.
    EXPECT_FLOAT_EQ(finish.view->progress(), 1.0f);
    EXPECT_FLOAT_EQ(finish.view->Fill->anchorMax().x, 1.0f);
    // Half of the panel's three seconds, so this level and the body behind the reference still
    // exist. Unbraked, the hero would cover 60 units in that time, far past z 30.
    finish.game.runtime.StepSeconds(1.5);
    EXPECT_LT(glm::length(root.velocity()), 0.5f) << "caught after the goal";
    EXPECT_LT(root.position().z, 30.0f);
}
