// The executable end to end: two autoplay runs on one data directory, then what `--dump-events`
// prints and what the preference store holds.
#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/ExecutableRuns.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::Json;
using TestSupport::Names;
using TestSupport::Select;
using TestSupport::StoredPreference;
using TestSupport::TempDirectory;

TestSupport::ProcessOutput RunTarnwick(const std::string& arguments) {
    return TestSupport::RunExecutable(TARNWICK_EXECUTABLE, arguments);
}

std::vector<Json> DumpEvents(const std::filesystem::path& data) {
    return TestSupport::DumpEvents(TARNWICK_EXECUTABLE, data);
}

} // namespace

// Plays two levels twice on one data directory and compares the logs: the first open may appear
// only in the first run, the attribution event appears once in each, and the test groups must stay
// the same.
TEST(EndToEnd, TwoAutoplayRunsReportTheFirstOpenLevelsGroupsAndAttributionOnce) {
    TempDirectory root("tarnwick-e2e");
    const std::filesystem::path data = root.path() / "D";
    // The hold scheme and plain steering: what the bot plays best.
    const std::string play = "--headless --autoplay --levels 2 --quiet --ab ControlScheme=AnywhereV2 "
                             "--ab HorizontalMove=On --data-dir " +
                             data.string();
    ASSERT_EQ(RunTarnwick(play + " --seed 5").exitCode, 0) << "both levels cleared";
    const std::vector<Json> first = DumpEvents(data);

    const std::vector<Json> events = Select(first, "analytics", "event");
    std::vector<std::string> flow;
    for (const std::string& name : Names(events)) {
        // The banner's revenue comes in whenever it refreshes.
        if (name != "qv_attribution" && name != "qv_revenue") {
            flow.push_back(name);
        }
    }
    // The third level's start: the bot stops once it has loaded.
    EXPECT_EQ(flow, (std::vector<std::string>{"qv_first_open", "level_started", "level_finished",
                                              "level_started", "level_finished", "level_started"}));
    const std::vector<std::string> eventNames = Names(events);
    EXPECT_EQ(std::count(eventNames.begin(), eventNames.end(), "qv_attribution"), 1) << "one qv_attribution";
    EXPECT_TRUE(events[0]["parameters"]["install_time"].is_number_integer());
    const auto end = std::find_if(events.begin(), events.end(),
                                  [](const Json& event) { return event["name"] == "level_finished"; });
    ASSERT_NE(end, events.end());
    for (const char* parameter : {"level_time", "avg_frame_time", "total_play_time"}) {
        // is_number_float is false for a value logged as 5 and true for 5.0, so a time sent as an
        // integer fails even when its value is right.
        EXPECT_TRUE((*end)["parameters"][parameter].is_number_float()) << parameter;
    }

    const std::vector<Json> properties = Select(first, "analytics", "user_property");
    EXPECT_EQ(Names(properties), (std::vector<std::string>{"test_group_0", "test_group_1", "test_group_2",
                                                           "test_group_3", "test_group_4", "test_group_5"}));

    // The attribution log names its events by token, so the tokens are read from the shipped key
    // file instead of being repeated here. The five expected below mirror the level events in the
    // flow above: three starts and two ends, with nothing for the first open.
    const Json keys = Json::parse(
        std::ifstream(std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content/AdKeysTarnwick.json"));
    const std::string levelStart = keys["AdjustLevelStartEventToken"];
    const std::string levelEnd = keys["AdjustLevelEndEventToken"];
    EXPECT_EQ(Names(Select(first, "attribution", "event")),
              (std::vector<std::string>{levelStart, levelEnd, levelStart, levelEnd, levelStart}));

    // Another seed on the same data: groups that are not forced on the command line can match the
    // first run's reliably only if they were stored and not drawn again.
    ASSERT_EQ(RunTarnwick(play + " --seed 6").exitCode, 0);
    const std::vector<Json> both = DumpEvents(data);
    // The log grows from run to run, so the second run's lines are those past the first dump's
    // length: if that held 40 lines, they start at index 40.
    const std::vector<Json> again(both.begin() + static_cast<std::ptrdiff_t>(first.size()), both.end());
    const std::vector<std::string> secondEvents = Names(Select(again, "analytics", "event"));
    EXPECT_EQ(std::count(secondEvents.begin(), secondEvents.end(), "qv_first_open"), 0);
    EXPECT_EQ(std::count(secondEvents.begin(), secondEvents.end(), "qv_attribution"), 1);
    const std::vector<Json> secondProperties = Select(again, "analytics", "user_property");
    ASSERT_EQ(secondProperties.size(), properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(secondProperties[i]["parameters"], properties[i]["parameters"]) << "the same groups";
    }

    const Json record =
        Json::parse(StoredPreference(data / "preferences.db", "Velkor.HyperCasual.SystemService.SaveData"));
    std::vector<std::string> recordKeys;
    for (const auto& item : record.items()) {
        recordKeys.push_back(item.key());
    }
    // The order of the keys counts as well as their names. It is not alphabetical, so the check
    // relies on a Json type that keeps the order of the text; one that sorts its keys would fail.
    EXPECT_EQ(recordKeys, (std::vector<std::string>{"totalPlayTime", "vibrationEnabled", "soundEnabled",
                                                    "testGroupAssigned", "reviewRequested", "testGroupValues",
                                                    "urpDpi", "msaa", "shadowCascadeEnabled", "firstOpenTime",
                                                    "userData", "prevFps", "prevUrpDpi", "prevMsaa",
                                                    "prevShadowCascadeEnabled", "dFpsPerReso"}));
    ASSERT_EQ(record["testGroupValues"].size(), properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // Stored values and logged properties line up by index, so the value of test_group_3 is
        // testGroupValues[3].
        EXPECT_EQ(record["testGroupValues"][i], properties[i]["parameters"]["value"]);
    }
}

// Follows the interstitials through the event log: an impression after a cleared level, then a
// close, with no click on the ad, and the same revenue reported once to analytics and once to
// attribution.
TEST(EndToEnd, AnInterstitialAfterThirtySecondsOfPlayIsClosedByTheBotAndPaysItsRevenue) {
    TempDirectory root("tarnwick-e2e");
    const std::filesystem::path data = root.path() / "D";
    // An ad that plays longer than the emergency button's wait: the bot must wait for the close
    // button, not press the emergency button through the ad.
    const std::filesystem::path ads = root.path() / "ads.json";
    std::ofstream(ads) << R"({"interstitial": {"duration": 8}})";
    // Enough levels for more than the 30 seconds of play before the first interstitial, however long
    // the shipped levels take; every interstitial shown must then be closed and paid once.
    ASSERT_EQ(RunTarnwick("--headless --autoplay --levels 8 --quiet --ab ControlScheme=AnywhereV2 "
                          "--ab HorizontalMove=On --seed 5 --ads " +
                          ads.string() + " --data-dir " + data.string())
                  .exitCode,
              0)
        << "every level cleared: the bot closed the ad and went on";
    const std::vector<Json> lines = DumpEvents(data);

    std::vector<Json> shown;
    for (const Json& impression : Select(lines, "ads", "impression")) {
        if (impression["name"] == "Interstitial") {
            shown.push_back(impression);
        }
    }
    ASSERT_GE(shown.size(), 1u);
    const Json& ad = shown.front();
    const Json closes = Select(lines, "ads", "close");
    // The closes are not filtered by name, so the close of another kind of ad would upset this
    // count too.
    ASSERT_EQ(closes.size(), shown.size()) << "each closed by the bot";
    EXPECT_EQ(closes[0]["name"], "Interstitial");
    for (const Json& click : Select(lines, "ads", "click")) {
        EXPECT_NE(click["name"], "Interstitial") << "no press on the ad itself";
    }

    const auto at = [&lines](const Json& line) { return std::find(lines.begin(), lines.end(), line); };
    const auto firstClear = std::find_if(lines.begin(), lines.end(), [](const Json& line) {
        return line["sdk"] == "analytics" && line["name"] == "level_finished";
    });
    // Iterators into one vector compare by position, so a smaller one was logged earlier. Had no
    // level been finished, firstClear would be the end of the log and this would fail.
    EXPECT_LT(firstClear, at(ad)) << "shown after a clear";
    EXPECT_LT(at(ad), at(closes[0]));

    const double revenue = ad["parameters"]["revenue"];
    // eCPM is revenue per thousand impressions, so 10 / 1000 = 0.01.
    EXPECT_DOUBLE_EQ(revenue, 0.01) << "the default eCPM of 10 for one impression";
    // Picks out lines by their exact revenue, which leaves out banner revenue only as long as a
    // banner pays a different amount. Lines that carry no revenue count as 0.0 and do not match.
    const auto paid = [&](const std::string& sdk, const std::string& kind) {
        std::vector<Json> found;
        for (const Json& line : Select(lines, sdk, kind)) {
            if (line["parameters"].value("revenue", 0.0) == revenue) {
                found.push_back(line);
            }
        }
        return found;
    };
    const std::vector<Json> analyticsRevenue = paid("analytics", "event");
    ASSERT_EQ(analyticsRevenue.size(), shown.size());
    EXPECT_EQ(analyticsRevenue[0]["name"], "qv_revenue");
    EXPECT_EQ(analyticsRevenue[0]["parameters"]["placement"], "interstitial");
    const std::vector<Json> attributionRevenue = paid("attribution", "ad_revenue");
    ASSERT_EQ(attributionRevenue.size(), shown.size());
    EXPECT_EQ(attributionRevenue[0]["parameters"]["ad_unit"], ad["parameters"]["ad_unit"]);
}

// Starts from a stored level index of 5, so two cleared levels must leave 7 behind, then checks
// each reported level against its frame count in the log.
TEST(EndToEnd, TheBotsLevelsAreTheStoredIndexSteps) {
    TempDirectory root("tarnwick-e2e");
    const std::filesystem::path data = root.path() / "D";
    std::filesystem::create_directories(data);
    {
        // The inner scope destroys this store before the game opens the same directory, so the two
        // do not have it open at once.
        Engine::PreferenceStore store(data);
        store.SetInt("levelIndex", 5);
        ASSERT_TRUE(store.Save());
    }
    const std::filesystem::path report = root.path() / "report.json";
    // This seed once had a swing press land on the restart button just before a clear.
    const TestSupport::ProcessOutput run =
        TestSupport::RunExecutable(TARNWICK_EXECUTABLE,
                                   "--headless --autoplay --levels 2 --seed 1 --report " + report.string() +
                                       " --data-dir " + data.string(),
                                   true);
    ASSERT_EQ(run.exitCode, 0);
    const Json levels = Json::parse(std::ifstream(report))["levels"];
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(Engine::PreferenceStore(data).GetInt("levelIndex", 0), 7);

    // Each level's frame work is logged under its name; a headless frame is 1/60 s of game time, and a
    // level's frames run from the end of the one before, so they cover at least its own play.
    for (const Json& level : levels) {
        const std::string name = level["name"].get<std::string>();
        // Looks for the log's "] name: " followed by a frame count. The run above is made without
        // --quiet, which would turn the console log off.
        const std::size_t at = run.text.find("] " + name + ": ");
        ASSERT_NE(at, std::string::npos) << name << "\n" << run.text.substr(run.text.size() - 600);
        // Skips two characters before the name and two after it, hence the 4. std::stol then reads
        // the digits and stops at the first character that is not one.
        const long frames = std::stol(run.text.substr(at + name.size() + 4));
        // A level reported as 20 seconds is 1200 frames, so 1199 to 1599 are accepted. The 1
        // allows for rounding, and the 400, under seven seconds of game time, for the frames
        // between the previous level's end and this one's play.
        EXPECT_GE(frames, static_cast<long>(level["seconds"].get<double>() * 60.0) - 1) << name;
        EXPECT_LT(frames, static_cast<long>(level["seconds"].get<double>() * 60.0) + 400) << name;
    }
}

namespace {
const std::string saveDataKey = "Velkor.HyperCasual.SystemService.SaveData";

// An empty record counts as no play time, since empty text would not parse as JSON.
double StoredPlayTime(const std::filesystem::path& data) {
    const std::string record = StoredPreference(data / "preferences.db", saveDataKey);
    return record.empty() ? 0.0 : Json::parse(record)["totalPlayTime"].get<double>();
}
} // namespace

// A run of 600 frames is 10 seconds, so two runs on one directory must add up to 20. Losing a
// run's time, or starting again from zero in the second, would leave 10 or less.
TEST(EndToEnd, APlayTimeWithinALevelIsKeptByACleanExit) {
    TempDirectory root("tarnwick-e2e");
    const std::filesystem::path data = root.path() / "D";
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(RunTarnwick("--headless --frames 600 --quiet --data-dir " + data.string()).exitCode, 0);
    }
    EXPECT_NEAR(StoredPlayTime(data), 2 * 600 / 60.0, 0.1) << "two runs of 600 frames at 1/60 s";
}

// The run has no frame limit, so only the signal is meant to end it. By default these signals end
// a process at once, so exit code 0 with play time in the store shows that the game caught the
// signal and shut down in order.
TEST(EndToEnd, AQuitSignalEndsTheRunTheCleanWay) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A new directory for each signal, so that a record left by the previous run cannot end
        // the wait below early.
        TempDirectory root("tarnwick-e2e");
        const std::filesystem::path data = root.path() / "D";
        const pid_t child = TestSupport::SpawnExecutable(
            TARNWICK_EXECUTABLE, {"--headless", "--quiet", "--data-dir", data.string()});
        // An assert, because kill with 0 or -1 as its target would signal a whole set of
        // processes, the test itself among them.
        ASSERT_GT(child, 0);
        // Mid-run: once the first record is stored, and a while of play after it.
        for (int wait = 0; wait < 200 && StoredPreference(data / "preferences.db", saveDataKey).empty();
             ++wait) {
            // Up to 200 sleeps of 50 ms give the game about 10 seconds to store its first record;
            // after that the signal is sent even if there is none.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::kill(child, signal);
        EXPECT_EQ(TestSupport::WaitForExit(child), 0) << "signal " << signal;
        EXPECT_GT(StoredPlayTime(data), 0.0) << "signal " << signal;
    }
}
