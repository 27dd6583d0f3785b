// The `stacker` executable end to end: autoplay runs on one data directory, then what `--dump-events`
// prints, what the preference store holds and what the log says.
#include "Tests/Support/ExecutableRuns.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TestSupport::Json;
using TestSupport::Names;
using TestSupport::Select;
using TestSupport::TempDirectory;

// Plays `runs` runs headless with the bot; returns its summary line.
Json Play(const std::filesystem::path& data, int runs, int seed, const std::string& more = "") {
    // The whole output is parsed as one JSON value, so --quiet has to keep log lines off it. If
    // the process prints nothing, a null value is returned and the exit code check reports the
    // failure, where parsing empty text would throw.
    const TestSupport::ProcessOutput played = TestSupport::RunExecutable(
        STACKER_EXECUTABLE, "--headless --autoplay --quiet --runs " + std::to_string(runs) + " --seed " +
                                std::to_string(seed) + " --data-dir " + data.string() + " " + more);
    EXPECT_EQ(played.exitCode, 0) << played.text;
    return played.text.empty() ? Json() : Json::parse(played.text);
}

// The dump covers every start made on the data directory so far, oldest first, which lets a test
// cut off the part it has already seen.
std::vector<Json> DumpEvents(const std::filesystem::path& data) {
    return TestSupport::DumpEvents(STACKER_EXECUTABLE, data);
}

// The preference's value is itself JSON text. Its userData field is text holding JSON once more,
// so callers parse that a second time.
Json SaveRecord(const std::filesystem::path& data) {
    return Json::parse(
        TestSupport::StoredPreference(data / "preferences.db", "Velkor.HyperCasual.SystemService.SaveData"));
}

std::vector<std::string> LogProblems(const std::filesystem::path& data) {
    // Whole lines are returned, not a count, so a failed comparison with an empty list prints the
    // problems themselves.
    std::vector<std::string> problems;
    std::ifstream log(data / "stacker.log");
    for (std::string line; std::getline(log, line);) {
        if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos) {
            problems.push_back(line);
        }
    }
    return problems;
}

std::int64_t Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

} // namespace

TEST(StackerEndToEnd, RunsReportLevelsTheGroupAndAnInterstitialAndKeepTheBestScore) {
    TempDirectory root("stacker-e2e");
    const std::filesystem::path data = root.path() / "D";
    const Json first = Play(data, 4, 5);
    ASSERT_EQ(first["runs"].size(), 4u);
    EXPECT_TRUE(first["error"].is_null());
    std::int32_t best = 0;
    std::int32_t blocks = 0;
    std::int32_t cleared = 0;
    for (const Json& run : first["runs"]) {
        EXPECT_EQ(run["score"], run["target"]) << "the bot stacks what it aims for, then misses by design";
        best = std::max(best, run["score"].get<std::int32_t>());
        blocks += run["score"].get<std::int32_t>();
        // A level left unfinished is lost when its run ends, so the division is made per run:
        // scores of 28 and 14 clear 2 + 1 = 3 levels, where their sum of 42 would give 4.
        cleared += run["score"].get<std::int32_t>() / 10;
    }
    EXPECT_EQ(first["best"], best);
    EXPECT_EQ(first["levelsCleared"], cleared) << "a level is ten blocks";
    EXPECT_GT(cleared, 0) << "the seed gives at least one run past ten blocks";

    const std::vector<Json> lines = DumpEvents(data);
    const std::vector<std::string> events = Names(Select(lines, "analytics", "event"));
    EXPECT_EQ(Count(events, "qv_first_open"), 1);
    EXPECT_EQ(events.front(), "qv_first_open");
    EXPECT_EQ(Count(events, "qv_level_fail"), 4) << "every run ends with a miss";
    EXPECT_EQ(Count(events, "level_finished"), cleared);
    // Each run's start, each cleared level's next one, and the fifth run's start before the bot quits.
    EXPECT_EQ(Count(events, "level_started"), 4 + cleared + 1);
    std::vector<std::string> flow;
    std::copy_if(events.begin(), events.end(), std::back_inserter(flow), [](const std::string& name) {
        return name == "level_started" || name == "level_finished" || name == "qv_level_fail";
    });
    // Begins at 1 because each entry is compared with the one before it. Two ends in a row, or a
    // fail straight after a finish, would be caught here.
    for (std::size_t i = 1; i < flow.size(); ++i) {
        if (flow[i] != "level_started") {
            EXPECT_EQ(flow[i - 1], "level_started")
                << "an end or a fail closes the level just started, at " << i;
        }
    }

    const std::vector<Json> properties = Select(lines, "analytics", "user_property");
    ASSERT_EQ(Names(properties), (std::vector<std::string>{"test_group_0"}));
    const std::string group = properties[0]["parameters"]["value"];
    // The speed that was played must be the group that was reported, since no group is forced
    // here.
    EXPECT_EQ(group, "BlockSpeed_" + first["blockSpeed"].get<std::string>());

    // The sample's own keys, from its own content.
    const Json keys =
        Json::parse(std::ifstream(std::filesystem::path(STACKER_CONTENT_DIR) / "AdKeysStacker.json"));
    const std::vector<std::string> attribution = Names(Select(lines, "attribution", "event"));
    EXPECT_EQ(attribution.front(), keys["AdjustSessionStartEventToken"]);
    EXPECT_EQ(Count(attribution, keys["AdjustLevelStartEventToken"]), 4 + cleared + 1);
    EXPECT_EQ(Count(attribution, keys["AdjustLevelEndEventToken"]), cleared);

    // Twenty seconds of play between interstitials: four runs are enough for one, offered between runs.
    const std::vector<Json> shown = Select(lines, "ads", "impression", "Interstitial");
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0]["parameters"]["ad_unit"], keys["MaxInterstitialAdUnitId"]);
    EXPECT_EQ(Select(lines, "ads", "close", "Interstitial").size(), shown.size()) << "each closed by the bot";
    // Positions in the dump stand for time: both iterators point into lines, so comparing them
    // compares when the events were recorded.
    const auto at = [&lines](const Json& line) { return std::find(lines.begin(), lines.end(), line); };
    const auto firstFail = std::find_if(lines.begin(), lines.end(),
                                        [](const Json& line) { return line["name"] == "qv_level_fail"; });
    EXPECT_LT(firstFail, at(shown[0])) << "shown after a run has ended";
    EXPECT_TRUE(Select(lines, "ads", "click").empty()) << "the bot never presses an ad";

    const Json record = SaveRecord(data);
    EXPECT_EQ(record["testGroupValues"], Json::array({group}));
    // Parsed before comparing, so the order of keys in the stored text does not matter.
    EXPECT_EQ(Json::parse(record["userData"].get<std::string>()),
              (Json{{"bestScore", best}, {"runsPlayed", 4}, {"totalBlocks", blocks}}));
    EXPECT_EQ(LogProblems(data), std::vector<std::string>{});

    // A second start on the same data: no first open, the same group, the best score carried on.
    const Json second = Play(data, 2, 6);
    const std::vector<Json> both = DumpEvents(data);
    // Skips the first play's lines, leaving those of the second start.
    const std::vector<Json> again(both.begin() + static_cast<std::ptrdiff_t>(lines.size()), both.end());
    EXPECT_EQ(Count(Names(Select(again, "analytics", "event")), "qv_first_open"), 0);
    const std::vector<Json> againProperties = Select(again, "analytics", "user_property");
    ASSERT_EQ(againProperties.size(), 1u);
    EXPECT_EQ(againProperties[0]["parameters"]["value"], group);
    EXPECT_EQ(second["blockSpeed"], first["blockSpeed"]);
    std::int32_t secondBest = 0;
    for (const Json& run : second["runs"]) {
        secondBest = std::max(secondBest, run["score"].get<std::int32_t>());
        // Added to the first play's total, because the stored figures cover both: 4 + 2 = 6 runs.
        blocks += run["score"].get<std::int32_t>();
    }
    EXPECT_EQ(second["best"], std::max(best, secondBest));
    EXPECT_EQ(Json::parse(SaveRecord(data)["userData"].get<std::string>()),
              (Json{{"bestScore", std::max(best, secondBest)}, {"runsPlayed", 6}, {"totalBlocks", blocks}}));
}

TEST(StackerEndToEnd, AForcedGroupSetsTheSpeedOfTheRunButNotTheStoredGroup) {
    TempDirectory root("stacker-e2e");
    const std::filesystem::path data = root.path() / "D";
    // The seed and data directory stay the same, and only the forced speed differs. Whichever
    // group was drawn, one of the two plays forces the other one, so equal reported groups show
    // that the forced value was not stored.
    for (const std::string speed : {"Slow", "Fast"}) {
        const Json summary = Play(data, 1, 5, "--ab BlockSpeed=" + speed);
        EXPECT_EQ(summary["blockSpeed"], speed);
    }
    const std::vector<Json> properties = Select(DumpEvents(data), "analytics", "user_property");
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]["parameters"], properties[1]["parameters"]) << "the drawn group is kept";
}
