// The system service in a headless scene over recording SDKs: first open and restarts, the frame
// rate, play time around ads, the one-off attribution event, level events and the debug hooks.
#include "Engine/Input/EventSystem.h"
#include "HyperCasual/Debug/DebugMenu.h"
#include "HyperCasual/Debug/FpsView.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"
#include "HyperCasual/Service/InstallTimestamp.h"
#include "Tests/HyperCasual/Service/SystemServiceRig.h"
#include "Tests/Support/TempDirectory.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace ServiceTest;
using Velkor::HyperCasual::InstallTimestamp;
using Velkor::HyperCasual::SystemService;

namespace {

struct GameRecord {
    std::int32_t coins = 0;
    std::string name;
    // Passes each member by reference together with its stored name, so one function can serve a
    // visitor that writes the values and one that fills them in.
    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("name", name);
    }
};

} // namespace

// Two rigs run one after the other on the same directory. The first is destroyed at the end of its
// block, before the second opens the stored data. The seeds differ, so groups drawn again in the
// second run could come out differently from the stored ones.
TEST(SystemService, FirstOpenThenRestartKeepsTheRecordAndTheGroups) {
    TestSupport::TempDirectory install;
    SystemService::SaveData firstRun;
    {
        ServiceRig first({.dataDirectory = install.path(), .seed = 3});
        first.Start();
        const auto opens = first.appAnalytics->Named("qv_first_open");
        ASSERT_EQ(opens.size(), 1u);
        ASSERT_EQ(opens[0]->parameters.size(), 1u);
        EXPECT_EQ(opens[0]->parameters[0].name, "install_time");
        const auto installTime = std::get<std::int64_t>(opens[0]->parameters[0].value);
        // Microseconds since the epoch, the unit of the reported install time. A time in whole
        // seconds is then a multiple of 1,000,000.
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        EXPECT_GT(installTime, 0);
        EXPECT_LE(installTime, now) << "an install time from the directories, not the 'none' value";
        EXPECT_EQ(installTime % 1000000, 0) << "whole seconds";
        EXPECT_TRUE(first.service->saveData().firstOpenTime.has_value());
        EXPECT_EQ(first.groupAssignments, 1);
        const std::vector<std::string> groups = first.service->saveData().testGroupValues;
        ASSERT_EQ(groups.size(), 3u);
        // The one group value that can be written out here, because Gamma has a single choice. The
        // other two are compared with what the service itself recorded.
        EXPECT_EQ(groups[2], "Gamma_only");
        // Compares the full list in order, so a group sent twice or under the wrong index fails.
        EXPECT_EQ(first.appAnalytics->properties,
                  (std::vector<std::pair<std::string, std::string>>{{"test_group_0", groups[0]},
                                                                    {"test_group_1", groups[1]},
                                                                    {"test_group_2", groups[2]}}));

        // Lets 30 frames, 0.6 s, go by so that the saved play time is not zero and its survival
        // across the restart means something.
        first.runtime.Step(30);
        // The quote has to be escaped in the stored text and the accented letter lies outside
        // ASCII, so both show whether the name survives the round trip.
        ASSERT_TRUE(first.service->SaveUserData(GameRecord{7, "quote \" and \u00e9"}));
        first.service->OnLevelStart(true, false); // saves, with the play time so far
        // Copied right after the save with no frame in between, so the copy and the stored record
        // hold the same play time. A step here would let them drift apart.
        firstRun = first.service->saveData();

        // The stored text: a JSON object with the record's sixteen keys in declaration order.
        const auto stored = nlohmann::ordered_json::parse(first.StoredRecord());
        std::vector<std::string> keys;
        for (const auto& item : stored.items()) {
            keys.push_back(item.key());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"totalPlayTime", "vibrationEnabled", "soundEnabled",
                                                  "testGroupAssigned", "reviewRequested", "testGroupValues",
                                                  "urpDpi", "msaa", "shadowCascadeEnabled", "firstOpenTime",
                                                  "userData", "prevFps", "prevUrpDpi", "prevMsaa",
                                                  "prevShadowCascadeEnabled", "dFpsPerReso"}));
    }

    ServiceRig second({.dataDirectory = install.path(), .seed = 99});
    second.Start();
    EXPECT_TRUE(second.appAnalytics->Named("qv_first_open").empty());
    EXPECT_EQ(second.groupAssignments, 0) << "groups are drawn once per install";
    // The comparison includes totalPlayTime, so any frames stepped during the second Start must
    // not have added to it.
    EXPECT_EQ(second.service->saveData(), firstRun) << "field by field, the group list and userData included";
    EXPECT_EQ(second.service->GetAbTestValueList().GetTestGroupRawValue(1), firstRun.testGroupValues[1]);
    EXPECT_EQ(second.service->LoadUserData<GameRecord>().name, "quote \" and \u00e9");
    // Sending the groups is separate from drawing them: the callback count above is 0, yet the
    // three properties go out in this run too.
    EXPECT_EQ(second.appAnalytics->properties.size(), 3u) << "the stored groups are sent again";
}

// The stored text is cut off in the middle of a value, so parsing it fails. The service has to
// start as on a fresh install, draw groups and save a usable record over the bad one.
TEST(SystemService, AnUnreadableStoredRecordIsAFirstOpenAndLeavesTheTextInTheLog) {
    TestSupport::TempDirectory install;
    {
        // The store lives in its own block so that it is written and closed before the rig opens
        // the same directory.
        Engine::PreferenceStore store(install.path());
        store.SetString(SystemService::playerPrefsSaveDataKey, "{\"totalPlayTime\": tru");
        ASSERT_TRUE(store.Save());
    }
    ServiceRig rig({.dataDirectory = install.path()});
    rig.Start();
    EXPECT_EQ(rig.appAnalytics->Named("qv_first_open").size(), 1u);
    EXPECT_EQ(rig.groupAssignments, 1);
    EXPECT_EQ(rig.Count(Engine::LogType::Exception, "{\"totalPlayTime\": tru"), 1u);
    // parse throws on malformed text, so this line also fails if the cut-off record is still
    // stored.
    EXPECT_EQ(nlohmann::json::parse(rig.StoredRecord())["testGroupAssigned"], true)
        << "the new record replaced the bad text";
}

TEST(InstallTimestamp, TheEarliestNonZeroDirectoryTimeWins) {
    struct Case {
        // The fields follow the order of the failure message below: the two parent directories
        // first, then the two directories themselves.
        std::int64_t dataParent, contentParent, data, content, expected;
    };
    const std::int64_t none = InstallTimestamp::none;
    // A zero means that no time is known and must not win as the smallest number. In {0, 7, 3, 2,
    // 2} the zero is skipped and 2 is the least of 7, 3 and 2. With four zeros the result is none.
    for (const Case& c : std::vector<Case>{
             {5, 7, 3, 9, 3}, {0, 7, 3, 2, 2}, {0, 0, 0, 4, 4}, {8, 0, 0, 0, 8}, {0, 0, 0, 0, none}}) {
        HyperCasualTest::QuietLog log;
        Engine::Application application;
        application.SetPersistentDataPath("/data/app/persistent");
        application.SetStreamingAssetsPath("/install/app/Content");
        // The injected reader stands in for the file system and answers each of the four paths
        // from the case, so the outcome does not depend on real directories.
        const InstallTimestamp install(log.log, [&c](const std::filesystem::path& path) -> std::int64_t {
            if (path == "/data/app") {
                return c.dataParent;
            }
            if (path == "/install/app") {
                return c.contentParent;
            }
            return path == "/data/app/persistent" ? c.data : c.content;
        });
        EXPECT_EQ(install.GetInstallTimestamp(application), c.expected)
            << c.dataParent << " " << c.contentParent << " " << c.data << " " << c.content;
    }
    HyperCasualTest::QuietLog log;
    // Built without a reader, this one asks the real file system. A missing directory gives 0, the
    // same value that the search above passes over.
    const InstallTimestamp files(log.log);
    EXPECT_EQ(files.GetDirectoryCreateTimestamp("/no/such/directory"), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u) << "a missing directory is no error";
}

// 60000/1001 is about 59.94 and gives 60; 119/2 is exactly 59.5 and goes up to 60. A rate of 0/0
// gives 0, so the zero denominator must be handled before any division.
TEST(SystemService, TargetFrameRateIsTheRefreshRateRoundedHalfUp) {
    struct Case {
        std::uint32_t numerator, denominator;
        std::int32_t expected;
    };
    for (const Case& c : std::vector<Case>{
             {60000, 1001, 60}, {90, 1, 90}, {60, 1, 60}, {120000, 1001, 120}, {119, 2, 60}, {0, 0, 0}}) {
        EXPECT_EQ(SystemService::TargetFrameRateFor(c.numerator, c.denominator), c.expected)
            << c.numerator << "/" << c.denominator;
    }
    // The same fraction through the whole start: the rate set on the screen must reach the
    // application's target and the log.
    ServiceRig rig({.refreshRate = {60000, 1001}});
    rig.Start();
    EXPECT_EQ(rig.scene().application().targetFrameRate(), 60);
    EXPECT_EQ(rig.Count(Engine::LogType::Log, "SystemService.ManualStart: refreshRate=60"), 1u);
}

TEST(SystemService, PlayTimeStandsStillWhileAnAdPlaysButEverythingElseIsUpdated) {
    ServiceRig rig({.withAds = true});
    rig.Start();
    // Steps at most 200 frames, 4 s, until the service reports the ad as ready. The assertion
    // after the loop catches a wait that ran out.
    for (int frame = 0; frame < 200 && !rig.service->InterstitialReady(); ++frame) {
        rig.runtime.Step();
    }
    ASSERT_TRUE(rig.service->InterstitialReady());
    // Starting a level sets its counters to zero, so the ten frames that follow give exactly 10
    // frames and 10 x 0.02 = 0.2 s. The first argument, false, keeps the level_started event out.
    rig.service->OnLevelStart(false, false);
    rig.runtime.Step(10);
    const double total = rig.service->saveData().totalPlayTime;
    const float level = rig.service->LevelTime();
    const float sinceAd = rig.service->InterstitialTimer();
    EXPECT_FLOAT_EQ(level, 0.2f);
    EXPECT_EQ(rig.service->LevelFrames(), 10);

    // The routine runs up to its first wait inside StartRoutine, so the ad is already playing on
    // the next line without a step.
    rig.service->StartRoutine(rig.service->CoTryShowInterstitial(0.0f, std::nullopt));
    ASSERT_TRUE(rig.service->AdPlaying());
    const std::size_t eventsBefore = rig.appAnalytics->events.size();
    rig.service->OnLevelEnd(true); // queued during the ad: the queue still forwards it
    rig.runtime.Step(25);
    // Compared for exact equality: during the 25 frames of the ad, 0.5 s, not even a rounding
    // error may be added to these counters.
    EXPECT_EQ(rig.service->saveData().totalPlayTime, total);
    EXPECT_EQ(rig.service->LevelTime(), level);
    EXPECT_EQ(rig.service->LevelFrames(), 10);
    EXPECT_EQ(rig.service->InterstitialTimer(), sinceAd);
    EXPECT_EQ(rig.appAnalytics->events.size(), eventsBefore + 1);
    EXPECT_LT(rig.sound->MasterVolume(), 0.0f) << "the sound manager faded during the ad";

    // The SDK's notice that the ad was closed ends the pause.
    rig.ads->Raise(Sdk::AdNotificationKind::InterstitialHidden);
    rig.runtime.Step(5);
    EXPECT_FALSE(rig.service->AdPlaying());
    // All five frames after the notice count, the first one included: 10 + 5 = 15 frames, and 5 x
    // 0.02 = 0.1 s more play time.
    EXPECT_EQ(rig.service->LevelFrames(), 15);
    EXPECT_NEAR(rig.service->saveData().totalPlayTime, total + 0.1, 1e-6);
    EXPECT_TRUE(rig.service->LastInterstitialShown());
}

TEST(SystemService, AttributionIsReportedOncePerRunAndNeverWithoutARecord) {
    ServiceRig rig;
    // Filled in before Start, so the report that follows the start can carry these values.
    rig.attribution->attribution.network = "Social";
    rig.attribution->attribution.costAmount = 0.25;
    rig.Start();
    rig.runtime.Step(3);
    rig.service->CheckAdjustNewAttStatus(); // a fresh record: still no second event
    rig.runtime.Step(3);
    const auto sent = rig.appAnalytics->Named("qv_attribution");
    ASSERT_EQ(sent.size(), 1u);
    const auto& parameters = sent[0]->parameters;
    // Checked with ASSERT because the lines below index up to 11, which would read past the end of
    // a shorter list.
    ASSERT_EQ(parameters.size(), 12u);
    EXPECT_EQ(parameters[0].name, "attr_ad_id");
    EXPECT_EQ(parameters[0].value, Sdk::ParameterValue(std::string()));
    EXPECT_EQ(parameters[1].value, Sdk::ParameterValue(std::string("Social")));
    EXPECT_EQ(parameters[9].name, "attr_cost_amount");
    // The value is a variant, and comparing two variants compares the held type first. The cost
    // must therefore arrive as a double and not as text.
    EXPECT_EQ(parameters[9].value, Sdk::ParameterValue(0.25));
    EXPECT_EQ(parameters[11].name, "attr_fb_install_referrer");

    // A second app whose SDK drops the callback. Twenty frames give a report time to appear, and
    // none may be sent with made-up or empty data.
    ServiceRig silent({.attributionAnswers = false});
    silent.Start();
    silent.runtime.Step(20);
    EXPECT_TRUE(silent.appAnalytics->Named("qv_attribution").empty());
}

TEST(SystemService, LevelEventsReportTheCountersAndEveryStartSaves) {
    ServiceRig rig;
    rig.Start();
    // Puts the counters at zero with no frame stepped afterwards, which sets up the average of 0 s
    // over 0 frames below.
    rig.service->OnLevelStart(false, true);
    EXPECT_TRUE(rig.appAnalytics->Named("level_started").empty()) << "no event, the rest still runs";
    rig.service->OnLevelEnd(true);
    const auto early = rig.appAnalytics->Named("level_finished");
    ASSERT_EQ(early.size(), 1u);
    EXPECT_TRUE(std::isnan(Number(early[0]->parameters[1]))) << "0 / 0 frames";

    // 50 frames of 0.02 s make a level time of 1 s and an average of 1 / 50 = 0.02 s. The sums are
    // compared with a tolerance because 0.02 has no exact binary form.
    rig.runtime.Step(50);
    rig.service->OnLevelEnd(true);
    rig.runtime.Step(5);
    rig.service->OnLevelFail(true);
    // Both lists are copied, not referenced, since events logged later may move the storage they
    // come from.
    const auto end = rig.appAnalytics->Named("level_finished").back()->parameters;
    const auto fail = rig.appAnalytics->Named("qv_level_fail").back()->parameters;
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0].name, "level_time");
    EXPECT_NEAR(Number(end[0]), 1.0, 1e-5);
    EXPECT_EQ(end[1].name, "avg_frame_time");
    EXPECT_NEAR(Number(end[1]), 0.02, 1e-6);
    EXPECT_EQ(end[2].name, "total_play_time");
    // End operations do not reset the counters: the second reports the first's time plus what passed.
    EXPECT_NEAR(Number(fail[0]) - Number(end[0]), 0.1, 1e-5);
    EXPECT_NEAR(Number(fail[2]) - Number(end[2]), 0.1, 1e-6);

    rig.service->OnLevelStart(true, false);
    const auto start = rig.appAnalytics->Named("level_started").back()->parameters;
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].name, "total_play_time");
    // The level counters start again while the total play time runs on across levels.
    EXPECT_EQ(rig.service->LevelTime(), 0.0f);
    // Read from the store with no step after OnLevelStart, so the save must have happened inside
    // that call.
    EXPECT_NEAR(nlohmann::json::parse(rig.StoredRecord())["totalPlayTime"].get<double>(),
                rig.service->saveData().totalPlayTime, 1e-9)
        << "saved at the level start";
}

// The rig leaves the overlay fields unset, so the test builds the canvas, the buttons and the
// hidden command itself and links them before Start. The canvas is expected to be enabled while
// the level buttons, the debug menu or the FPS view is shown on it.
TEST(SystemService, DebugHooksShowTheirToolsAndTheOverlayOnlyWhileSomethingIsOnIt) {
    ServiceRig rig;
    Engine::Canvas& canvas = rig.scene().CreateGameObject("Overlay").AddComponent<Engine::Canvas>();
    Engine::GameObject& buttons = rig.scene().CreateGameObject("LevelButtons", &canvas.transform());
    rig.service->canvas = &canvas;
    rig.service->canvasTransform = &canvas.transform();
    rig.service->levelButtonsRoot = &buttons;
    rig.service->nextLevelButton = &buttons.AddComponent<Engine::Button>();
    rig.service->hiddenCommand =
        &rig.scene().CreateGameObject("Hidden").AddComponent<Velkor::HyperCasual::HiddenCommand>();
    int nextLevels = 0;
    rig.service->OnNextLevelButton = [&nextLevels] { ++nextLevels; };
    rig.Start();
    // The canvas state is checked after a step throughout this test, which gives the service an
    // update in which to bring it in line with what is shown.
    rig.runtime.Step();
    EXPECT_FALSE(buttons.activeSelf());
    EXPECT_FALSE(canvas.enabled()) << "nothing on the overlay";

    rig.service->SetEnableLevelMoveDebug(true);
    rig.runtime.Step();
    EXPECT_TRUE(canvas.enabled());
    // Invokes the click handler directly, so this checks the wiring of OnNextLevelButton and not
    // the hit test of the pointer.
    rig.service->nextLevelButton->onClick().Invoke();
    EXPECT_EQ(nextLevels, 1);
    rig.service->SetEnableLevelMoveDebug(false);
    rig.runtime.Step();
    EXPECT_FALSE(canvas.enabled());

    // Five quick taps in the top-left corner open the debug menu; a tap elsewhere starts over.
    const auto* screen = rig.scene().FindService<Engine::Screen>();
    // Screen y grows upwards from the bottom edge, so the top-left corner lies near x = 0 and y =
    // height. On a screen 1000 high the point is (20, 980).
    const glm::vec2 corner(20.0f, static_cast<float>(screen->height()) - 20.0f);
    // Press and release each get a frame of their own, so that the input code sees both and counts
    // a tap. One tap costs 0.04 s.
    const auto tap = [&rig](glm::vec2 at) {
        rig.runtime.PointerDown(0, at);
        rig.runtime.Step();
        rig.runtime.PointerUp(0, at);
        rig.runtime.Step();
    };
    // Four corner taps, one elsewhere, then one more in the corner. That is five in the corner
    // altogether, but the stray tap reset the count, so it stands at 1 and no menu may exist yet.
    for (int i = 0; i < 4; ++i) {
        tap(corner);
    }
    tap({300.0f, 300.0f});
    tap(corner);
    EXPECT_EQ(rig.service->debugMenu(), nullptr);
    // Four more bring the count from 1 to 5, which opens the menu.
    for (int i = 0; i < 4; ++i) {
        tap(corner);
    }
    ASSERT_NE(rig.service->debugMenu(), nullptr);
    Velkor::HyperCasual::DebugMenu& menu = *rig.service->debugMenu();
    EXPECT_TRUE(menu.Visible());
    EXPECT_NE(menu.AbTestText().find("test_group_2: Gamma_only"), std::string::npos);
    EXPECT_NE(menu.ResolutionText().find("msaa 1"), std::string::npos);
    rig.runtime.Step();
    EXPECT_TRUE(canvas.enabled());

    menu.SetFpsView(true);
    ASSERT_NE(rig.service->fpsView(), nullptr) << "from its template";
    // With the menu hidden, the FPS view alone has to keep the canvas enabled. The menu object
    // stays usable after Hide, as the later SetFpsView call shows.
    menu.Hide();
    rig.runtime.Step(40);
    EXPECT_TRUE(canvas.enabled()) << "the FPS view is on it";
    // One frame lasts 0.02 s, so the rate is 1 / 0.02 = 50. The 40 frames before it, 0.8 s, give
    // the view time to measure.
    EXPECT_NEAR(rig.service->fpsView()->FramesPerSecond(), 50.0f, 0.5f);
    EXPECT_NE(rig.service->fpsView()->text->text().find("FPS"), std::string::npos);
    menu.SetFpsView(false);
    rig.runtime.Step();
    EXPECT_FALSE(canvas.enabled());
}

// A directory stands where the store expects its file, so writing fails. Failed saves are reported
// by a false result and a log line, and the events of the run still go out.
TEST(SystemService, APreferenceStoreThatCannotWriteIsLoggedAndTheRunGoesOn) {
    TestSupport::TempDirectory install;
    std::filesystem::create_directories(install.path() / "preferences.db"); // not a database file
    ServiceRig rig({.dataDirectory = install.path()});
    rig.Start();
    EXPECT_EQ(rig.appAnalytics->Named("qv_first_open").size(), 1u);
    EXPECT_FALSE(rig.service->Save());
    // False means not written, but the record in memory has already taken the new data, as the
    // next line confirms.
    EXPECT_FALSE(rig.service->SaveUserData(GameRecord{1, "kept"}));
    EXPECT_EQ(rig.service->LoadUserData<GameRecord>().name, "kept") << "kept in memory for the next save";
    rig.service->OnLevelStart(true, false);
    rig.runtime.Step(5);
    // Save, SaveUserData and OnLevelStart each try to write, which makes three. The check is a
    // lower bound because the start may try to save as well.
    EXPECT_GE(rig.Count(Engine::LogType::Error, "SaveData could not be written"), 3u);
    EXPECT_EQ(rig.appAnalytics->Named("level_started").size(), 1u);
}
