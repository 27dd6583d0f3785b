// The executable end to end: two autoplay runs on one data directory, then what `--dump-events`
// prints and what the preference store holds.
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

struct Output {
    int exitCode = -1;
    std::string text;
};

// Runs the executable with `arguments` and returns its exit code and standard output.
Output RunTarnwick(const std::string& arguments) {
    const std::string command = std::string(TARNWICK_EXECUTABLE) + " " + arguments + " 2>/dev/null";
    Output output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.text.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::vector<Json> DumpEvents(const std::filesystem::path& data) {
    const Output dump = RunTarnwick("--dump-events --data-dir " + data.string());
    EXPECT_EQ(dump.exitCode, 0);
    std::vector<Json> lines;
    std::size_t start = 0;
    while (start < dump.text.size()) {
        const std::size_t end = dump.text.find('\n', start);
        lines.push_back(Json::parse(dump.text.substr(start, end - start)));
        start = end == std::string::npos ? dump.text.size() : end + 1;
    }
    return lines;
}

std::vector<Json> Select(const std::vector<Json>& lines, const std::string& sdk, const std::string& kind) {
    std::vector<Json> found;
    for (const Json& line : lines) {
        if (line["sdk"] == sdk && line["kind"] == kind) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::string> Names(const std::vector<Json>& lines) {
    std::vector<std::string> names;
    for (const Json& line : lines) {
        names.push_back(line["name"].get<std::string>());
    }
    return names;
}

std::string StoredPreference(const std::filesystem::path& database, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

} // namespace

TEST(EndToEnd, TwoAutoplayRunsReportTheFirstOpenLevelsGroupsAndAttributionOnce) {
    const TestSupport::TempDirectory root;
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
        EXPECT_TRUE((*end)["parameters"][parameter].is_number_float()) << parameter;
    }

    const std::vector<Json> properties = Select(first, "analytics", "user_property");
    EXPECT_EQ(Names(properties), (std::vector<std::string>{"test_group_0", "test_group_1", "test_group_2",
                                                           "test_group_3", "test_group_4", "test_group_5"}));

    const Json keys = Json::parse(
        std::ifstream(std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content/AdKeysTarnwick.json"));
    const std::string levelStart = keys["AdjustLevelStartEventToken"];
    const std::string levelEnd = keys["AdjustLevelEndEventToken"];
    EXPECT_EQ(Names(Select(first, "attribution", "event")),
              (std::vector<std::string>{levelStart, levelEnd, levelStart, levelEnd, levelStart}));

    ASSERT_EQ(RunTarnwick(play + " --seed 6").exitCode, 0);
    const std::vector<Json> both = DumpEvents(data);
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
    EXPECT_EQ(recordKeys, (std::vector<std::string>{"totalPlayTime", "vibrationEnabled", "soundEnabled",
                                                    "testGroupAssigned", "reviewRequested", "testGroupValues",
                                                    "urpDpi", "msaa", "shadowCascadeEnabled", "firstOpenTime",
                                                    "userData", "prevFps", "prevUrpDpi", "prevMsaa",
                                                    "prevShadowCascadeEnabled", "dFpsPerReso"}));
    ASSERT_EQ(record["testGroupValues"].size(), properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(record["testGroupValues"][i], properties[i]["parameters"]["value"]);
    }
}

TEST(EndToEnd, AnInterstitialAfterThirtySecondsOfPlayIsClosedByTheBotAndPaysItsRevenue) {
    const TestSupport::TempDirectory root;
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
    ASSERT_EQ(closes.size(), shown.size()) << "each closed by the bot";
    EXPECT_EQ(closes[0]["name"], "Interstitial");
    for (const Json& click : Select(lines, "ads", "click")) {
        EXPECT_NE(click["name"], "Interstitial") << "no press on the ad itself";
    }

    const auto at = [&lines](const Json& line) { return std::find(lines.begin(), lines.end(), line); };
    const auto firstClear = std::find_if(lines.begin(), lines.end(), [](const Json& line) {
        return line["sdk"] == "analytics" && line["name"] == "level_finished";
    });
    EXPECT_LT(firstClear, at(ad)) << "shown after a clear";
    EXPECT_LT(at(ad), at(closes[0]));

    const double revenue = ad["parameters"]["revenue"];
    EXPECT_DOUBLE_EQ(revenue, 0.01) << "the default eCPM of 10 for one impression";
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
