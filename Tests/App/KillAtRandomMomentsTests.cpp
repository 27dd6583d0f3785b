// The executable killed (SIGKILL) at random moments of autoplay runs on one data directory: after
// every kill the stores open, the save record reads (or comes back from its last good copy) with the
// groups of the first run, the install is still one first open, and the level index never goes back.
// TARNWICK_KILL_RUNS sets the number of kills (3; the `soak` test runs 500), TARNWICK_KILL_SEED the seed
// of the delays, TARNWICK_KILL_EXECUTABLE the program (the release build's, when the soak finds one).
#include "Engine/Storage/Json.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Save/SaveData.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Tests/Support/ExecutableRuns.h"
#include "Tests/Support/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::Json;
using TestSupport::LogCapture;
using TestSupport::TempDirectory;
using Velkor::HyperCasual::SaveData;
using Velkor::HyperCasual::SaveDataStore;
namespace fs = std::filesystem;

std::string Environment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string Executable() {
    const std::string chosen = Environment("TARNWICK_KILL_EXECUTABLE", "");
    return !chosen.empty() && fs::exists(chosen) ? chosen : TARNWICK_EXECUTABLE;
}

// The record under `key` as the game reads it, or none when it is absent or does not read.
std::optional<SaveData> StoredRecord(const Engine::PreferenceStore& store, std::string_view key) {
    const Engine::PreferenceValue* value = store.Find(key);
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    SaveData record;
    if (text == nullptr || !Engine::FromJson(*text, record)) {
        return std::nullopt;
    }
    return record;
}

class KillAtRandomMoments : public ::testing::Test {
protected:
    TempDirectory root_{"tarnwick-kill"};
    fs::path data_ = root_.path() / "D";
    std::string executable_ = Executable();

    std::vector<std::string> PlayArguments(std::uint32_t seed) const {
        return {"--headless", "--autoplay",         "--levels",   "1000",        "--quiet",
                "--seed",     std::to_string(seed), "--data-dir", data_.string()};
    }

    // Every check of the data directory a kill may have left half written.
    void CheckStores(const std::vector<std::string>& groups, std::int32_t& levelIndex) {
        for (const auto& item : fs::directory_iterator(data_)) {
            EXPECT_EQ(item.path().filename().string().find(".corrupt-"), std::string::npos)
                << item.path() << ": a store was found damaged and set aside";
        }

        LogCapture log;
        const Engine::PreferenceStore store(data_, log.Sink());
        EXPECT_TRUE(store.persistent()) << "preferences.db opens";
        EXPECT_FALSE(log.Has(LogCapture::Level::Error)) << log.Messages(LogCapture::Level::Error)[0];

        std::optional<SaveData> record = StoredRecord(store, SaveDataStore::playerPrefsSaveDataKey);
        if (!record) {
            record = StoredRecord(store, SaveDataStore::previousSaveDataKey);
            EXPECT_TRUE(record) << "neither the record nor its last good copy reads";
        }
        if (record) {
            EXPECT_EQ(record->testGroupValues, groups) << "the groups of the first run";
        }

        const std::int32_t stored = store.GetInt("levelIndex", 0);
        EXPECT_GE(stored, levelIndex) << "the level index went back";
        levelIndex = std::max(levelIndex, stored);

        sqlite3* events = nullptr;
        ASSERT_EQ(sqlite3_open_v2((data_ / "events.db").c_str(), &events, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        std::string verdict;
        if (sqlite3_prepare_v2(events, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
        sqlite3_close(events);
        EXPECT_EQ(verdict, "ok") << "events.db opens and checks";

        // What --dump-events prints, read in this process: a second start of the program per kill
        // would cost more than the run it checks.
        std::ostringstream dump;
        EXPECT_NO_THROW(Sdk::DumpEvents(data_, dump));
        std::vector<Json> lines;
        std::istringstream text(dump.str());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(Json::parse(line));
        }
        // The store keeps its newest records only; once it is full the first open may have gone.
        const std::size_t firstOpens =
            TestSupport::Select(lines, "analytics", "event", "qv_first_open").size();
        EXPECT_LE(firstOpens, 1u) << "one first open, however often the game was killed";
        if (static_cast<std::int64_t>(lines.size()) < Sdk::EventStoreOptions{}.keepRecords) {
            EXPECT_EQ(firstOpens, 1u) << "the first open is still in the store";
        }
    }
};

TEST_F(KillAtRandomMoments, StoresRecordGroupsAndLevelSurviveEveryKill) {
    const int kills = std::stoi(Environment("TARNWICK_KILL_RUNS", "3"));
    const auto seed = static_cast<std::uint32_t>(std::stoul(Environment("TARNWICK_KILL_SEED", "1224")));

    // The first run ends by itself: its groups and its one first open are what every kill must keep.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(TestSupport::RunExecutable(executable_,
                                         "--headless --autoplay --levels 1 --quiet --seed 1 --data-dir " +
                                             data_.string())
                  .exitCode,
              0);
    // Delays from the first moments of a start (the stores opening) to past a level's clear (the
    // index and the record stored): half as long again as that first run took, start to exit, which
    // held one clear, and at least a second (a fast run's length says little about the next ones).
    const auto firstRun =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const auto maxDelay = std::max(std::chrono::milliseconds(1000), 3 * firstRun / 2);
    std::cout << "kills: " << kills << ", seed " << seed << ", delays up to " << maxDelay.count() << " ms, "
              << executable_ << std::endl; // flushed: a spawned child must not write it again
    const Engine::PreferenceStore first(data_);
    const std::optional<SaveData> firstRecord = StoredRecord(first, SaveDataStore::playerPrefsSaveDataKey);
    ASSERT_TRUE(firstRecord);
    ASSERT_FALSE(firstRecord->testGroupValues.empty());
    const std::vector<std::string> groups = firstRecord->testGroupValues;
    std::int32_t levelIndex = first.GetInt("levelIndex", 0);

    std::mt19937 random(seed);
    int killed = 0;
    for (int run = 0; run < kills && !HasFailure(); ++run) {
        const int delayMs = static_cast<int>(random() % static_cast<unsigned>(maxDelay.count() + 1));
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delayMs) + " ms");
        const pid_t child =
            TestSupport::SpawnExecutable(executable_, PlayArguments(seed + static_cast<unsigned>(run)));
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        killed += TestSupport::WaitForExit(child) == -1 ? 1 : 0;
        CheckStores(groups, levelIndex);
    }
    std::cout << "runs: " << kills << ", killed before they ended: " << killed << ", level index reached "
              << levelIndex << std::endl;
}

} // namespace
