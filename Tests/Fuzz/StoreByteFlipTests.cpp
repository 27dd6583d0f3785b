// Seeded byte flips in copies of a played install's stores (preferences.db, events.db) and in the
// save record's text, then the stores and the record opened as a start opens them: nothing crashes,
// every damage found is logged, a record hit alone comes back from its last good copy with its groups,
// and a start never turns into a silent first open. The record carries check values; a flip in another
// value that still reads (a digit of the level index) is counted: SQLite keeps no checksum of its rows.
// TARNWICK_FLIP_ROUNDS scales the rounds.
#include "Engine/Core/Random.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace {

using TestSupport::LogCapture;
using TestSupport::TempDirectory;
using Velkor::HyperCasual::SaveData;
using Velkor::HyperCasual::SaveDataStore;
namespace fs = std::filesystem;

constexpr float kDpi = 250.0f;
const std::vector<std::string> kGroups{"ControlScheme_AnywhereV2", "HorizontalMove_On", "Speed_Normal"};

int Rounds(int base) {
    const char* scale = std::getenv("TARNWICK_FLIP_ROUNDS");
    return scale != nullptr ? base * std::atoi(scale) : base;
}

// The engine log of a start, quiet, with what it was handed kept by level.
struct StartLog {
    Engine::Log log{
        std::make_shared<spdlog::logger>("flips", std::make_shared<spdlog::sinks::null_sink_mt>())};
    LogCapture capture{log};

    std::size_t Damages() const {
        return capture.Count(LogCapture::Level::Warning) + capture.Count(LogCapture::Level::Error) +
               capture.Count(LogCapture::Level::Exception);
    }
};

// An install after a few saves: the record (with its last good copy), the level index, some events.
void PlayInstall(const fs::path& data) {
    Engine::PreferenceStore preferences(data);
    StartLog log;
    Engine::Random random(3);
    SaveDataStore save(preferences, log.log, random, kDpi);
    save.Load();
    save.saveData().testGroupAssigned = true;
    save.saveData().testGroupValues = kGroups;
    for (int i = 1; i <= 3; ++i) {
        save.saveData().totalPlayTime = 10.0 * i;
        preferences.SetInt("levelIndex", i);
        ASSERT_TRUE(save.Save());
    }
    Sdk::EventStore events(data);
    for (int i = 0; i < 40; ++i) {
        events.Append({std::chrono::system_clock::now(),
                       "analytics",
                       "event",
                       "level_finished",
                       {{"level", static_cast<std::int64_t>(i)}, {"level_time", 12.5}}});
    }
    ASSERT_TRUE(events.Flush());
}

std::vector<char> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 1 to 8 bytes of `bytes` xor-ed with a random non-zero value.
int Flip(std::vector<char>& bytes, std::mt19937& random) {
    const int count = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < count; ++i) {
        bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    }
    return count;
}

bool SetAside(const fs::path& data) {
    for (const auto& item : fs::directory_iterator(data)) {
        if (item.path().filename().string().find(".corrupt-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class StoreByteFlips : public ::testing::Test {
protected:
    void SetUp() override { PlayInstall(played_.path()); }

    // A fresh copy of the played install with `file`'s bytes damaged.
    fs::path DamagedCopy(const std::string& file, std::mt19937& random, int round) {
        const fs::path copy = copies_.path() / std::to_string(round);
        fs::create_directories(copy);
        for (const auto& item : fs::directory_iterator(played_.path())) {
            fs::copy_file(item.path(), copy / item.path().filename());
        }
        std::vector<char> bytes = Read(copy / file);
        flips_ += Flip(bytes, random);
        Write(copy / file, bytes);
        return copy;
    }

    TempDirectory played_{"tarnwick-flips"};
    TempDirectory copies_{"tarnwick-flips"};
    int flips_ = 0;
};

TEST_F(StoreByteFlips, ADamagedPreferenceFileIsLoggedAndNeverASilentFirstOpen) {
    std::mt19937 random(1224);
    int setAside = 0;
    int restored = 0;
    int unnoticed = 0;
    const int rounds = Rounds(60);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path data = DamagedCopy("preferences.db", random, round);
        StartLog log;
        Engine::PreferenceStore preferences(data, log.log.Sink());
        Engine::Random draws(1);
        SaveDataStore save(preferences, log.log, draws, kDpi);
        const bool loaded = save.Load();
        const std::int32_t level = preferences.GetInt("levelIndex", 0);
        if (SetAside(data)) {
            ++setAside;
            EXPECT_TRUE(log.capture.Has(LogCapture::Level::Error)) << "a file set aside without an error";
        }
        if (!loaded) {
            EXPECT_TRUE(log.capture.Has(LogCapture::Level::Error)) << "a first open after damage, unlogged";
        } else if ((save.saveData().testGroupValues != kGroups || level != 3) && log.Damages() == 0) {
            // A flip inside a value without a check value of its own that still reads (a digit of
            // the level index): nothing here can tell. Counted, not failed.
            ++unnoticed;
        }
        restored += loaded && log.capture.Count(LogCapture::Level::Warning) > 0 ? 1 : 0;
        EXPECT_TRUE(save.Save() || !preferences.persistent()) << "a damaged start can still save";
    }
    std::cout << rounds << " damaged copies, " << flips_ << " bytes flipped, " << setAside << " set aside, "
              << restored << " restored with a warning, " << unnoticed << " changed a value unnoticed\n";
}

TEST_F(StoreByteFlips, ADamagedEventFileIsLoggedAndStillTakesRecords) {
    std::mt19937 random(2412);
    int setAside = 0;
    const int rounds = Rounds(40);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path data = DamagedCopy("events.db", random, round);
        try {
            Sdk::ReadEventStore(data / "events.db"); // the dump: a reported error is fine
        } catch (const std::exception&) {
        }
        LogCapture log;
        {
            Sdk::EventStore events(data, log.Sink());
            events.Append({std::chrono::system_clock::now(), "analytics", "event", "after_damage", {}});
            EXPECT_TRUE(events.Flush()) << "a new file takes records once the damaged one is aside";
        }
        if (SetAside(data)) {
            ++setAside;
            EXPECT_TRUE(log.Has(LogCapture::Level::Error) || log.Has(LogCapture::Level::Warning))
                << "a file set aside without a word";
        }
    }
    std::cout << rounds << " damaged copies, " << flips_ << " bytes flipped, " << setAside << " set aside\n";
}

// Through the store's API: the record's own text damaged, its last good copy untouched.
TEST_F(StoreByteFlips, ARecordHitAloneComesBackFromItsCopyWithItsGroups) {
    std::mt19937 random(4);
    int found = 0;
    const int rounds = Rounds(300);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Engine::PreferenceStore preferences(played_.path());
        const std::string good = preferences.GetString(SaveDataStore::previousSaveDataKey);
        std::string text = preferences.GetString(SaveDataStore::playerPrefsSaveDataKey);
        std::vector<char> bytes(text.begin(), text.end());
        flips_ += Flip(bytes, random);
        Engine::PreferenceStore damaged = Engine::PreferenceStore::InMemory();
        for (const std::string_view checkKey :
             {SaveDataStore::saveDataCheckKey, SaveDataStore::previousSaveDataCheckKey}) {
            damaged.SetString(checkKey, preferences.GetString(checkKey));
        }
        damaged.SetString(SaveDataStore::previousSaveDataKey, good);
        damaged.SetString(SaveDataStore::playerPrefsSaveDataKey, std::string(bytes.begin(), bytes.end()));

        StartLog log;
        Engine::Random draws(1);
        SaveDataStore save(damaged, log.log, draws, kDpi);
        ASSERT_TRUE(save.Load()) << "a good copy beside it, yet a first open";
        // Every flip is found: those that leave a readable record by the record's check value.
        EXPECT_EQ(log.capture.Count(LogCapture::Level::Exception), 1u) << "the damage is logged";
        EXPECT_EQ(log.capture.Count(LogCapture::Level::Warning), 1u) << "the restore is logged";
        SaveData copy;
        ASSERT_TRUE(Engine::FromJson(good, copy));
        EXPECT_EQ(save.saveData(), copy) << "restored from the last good copy";
        EXPECT_EQ(save.saveData().testGroupValues, kGroups);
        found += log.capture.Has(LogCapture::Level::Exception) ? 1 : 0;
    }
    std::cout << rounds << " damaged records, " << flips_ << " bytes flipped, " << found
              << " found damaged and restored\n";
}

} // namespace
