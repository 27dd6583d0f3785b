/*
 * Checks the life of the save record on disk: first open, reading back, repair of bad values,
 * recovery from a copy, A/B group drawing, reset, deletion and the slot for a game's own data. A
 * Start stands for one run of the app, and several on the same directory, one after another, stand
 * for restarts. Values go from the record in memory through SaveDataStore into the preference
 * store, and reach the disk when that is saved. Damage is put in by writing to the preference
 * store directly, past SaveDataStore, so the next Load meets it as it would in a real start.
 */
#include "Engine/Core/Random.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"
#include "Tests/Support/TempDirectory.h"

#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;
using TestSupport::TempDirectory;

namespace {

// Differs from the 300 stored by the correction cases, so a repaired dpi can be told from one that
// was kept.
constexpr float defaultDpi = 250.0f;
const std::string key(SaveDataStore::playerPrefsSaveDataKey);

// The game's own record for the user-data slot.
struct GameRecord {
    std::int32_t coins = 0;
    std::string name = "none";
    // One list of keys and members serves both writing and reading. A key missing from the stored
    // text leaves its member at the default.
    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("name", name);
    }
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// The prefix counts positions in the list, not indexes: entries with indexes 0 and 2 are named T0
// and T1. The list is taken by value so that the strings can be moved out of it.
std::vector<AbTestEntryPtr> Entries(std::vector<std::pair<std::int32_t, std::vector<std::string>>> specs) {
    std::vector<AbTestEntryPtr> entries;
    int n = 0;
    for (auto& [index, values] : specs) {
        entries.push_back(std::make_shared<AbTestEntry>(index, fmt::format("T{}", n++), std::move(values)));
    }
    return entries;
}

// One start of the app on the install kept in `directory`: a preference store and the save record.
struct Start {
    // The preference store's own messages are dropped, so the counts in log cover what
    // SaveDataStore reports. The fixed default seed makes group draws repeatable.
    explicit Start(const std::filesystem::path& directory, std::uint32_t seed = 1)
        : preferences(directory, [](Engine::LogType, const std::string&) {}), random(seed),
          store(preferences, log.log, random, defaultDpi) {}

    std::string Stored() const { return preferences.GetString(key); }

    QuietLog log;
    Engine::PreferenceStore preferences;
    Engine::Random random;
    // Declared last because it is built from the log, preferences and random source above it.
    SaveDataStore store;
};

// Opens a separate store on the directory, so it sees what has reached the disk, whereas Stored()
// asks the live store of a Start.
std::string StoredOnDisk(const std::filesystem::path& directory) {
    Engine::PreferenceStore reader(directory, [](Engine::LogType, const std::string&) {});
    return reader.GetString(key);
}

} // namespace

TEST(SaveDataStore, FirstOpenStoresARecordThatTheNextStartReadsBackEqual) {
    TempDirectory install;
    SaveData written;
    {
        // The inner scope ends the first run before the second opens the same directory.
        Start first(install.path());
        EXPECT_FALSE(first.store.Load()) << "nothing stored: first open";
        EXPECT_EQ(first.store.saveData(), SaveData(defaultDpi, false));
        first.store.SetLastAbTestEntries(Entries({{0, {"a", "b"}}, {1, {"c"}}, {2, {"d", "e", "f"}}}));
        SaveData& data = first.store.saveData();
        data.totalPlayTime = 12.345678901234;
        data.firstOpenTime = "2024-02-29 12:00:00";
        data.prevFps = 59.9f;
        data.dFpsPerReso = 0.1f;
        data.msaa = 4;
        // Quotes and a backslash must survive two layers of escaping, since the game's record is
        // JSON text held as a string within JSON.
        ASSERT_TRUE(first.store.SaveUserData(GameRecord{7, "quote\" and \\ slash"}));
        // This call stores the record itself, so no Save follows. The copy in written is taken
        // afterwards so that it includes the drawn groups.
        first.store.InitializeAbTests(Entries({{0, {"a", "b"}}, {1, {"c"}}, {2, {"d", "e", "f"}}}));
        written = data;
    }

    Start second(install.path());
    ASSERT_TRUE(second.store.Load());
    EXPECT_EQ(second.store.saveData(), written) << "equal field by field, groups and user data included";
    EXPECT_TRUE(second.store.saveData().testGroupAssigned);
    EXPECT_EQ(second.store.LoadUserData<GameRecord>(), (GameRecord{7, "quote\" and \\ slash"}));

    // The ordered variant keeps the keys as they stand in the text; the plain json type would sort
    // them and hide a change of order.
    const auto json = nlohmann::ordered_json::parse(second.Stored());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"totalPlayTime", "vibrationEnabled", "soundEnabled",
                                              "testGroupAssigned", "reviewRequested", "testGroupValues",
                                              "urpDpi", "msaa", "shadowCascadeEnabled", "firstOpenTime",
                                              "userData", "prevFps", "prevUrpDpi", "prevMsaa",
                                              "prevShadowCascadeEnabled", "dFpsPerReso"}));
    // Widened to double, 59.9f would print as 59.900001525878906; written as a float it stays
    // 59.9.
    EXPECT_NE(second.Stored().find("\"prevFps\":59.9,"), std::string::npos) << "floats in single precision";
    EXPECT_TRUE(json["userData"].is_string()) << "the game's record is JSON text inside the outer object";
}

TEST(SaveDataStore, GroupsAreDrawnPerIndexInOrder) {
    struct Case {
        std::vector<std::pair<std::int32_t, std::vector<std::string>>> entries;
        std::vector<std::string> expected; // "T0_*" means any group of T0
    };
    // A group is the prefix, an underscore and the drawn value. An index past the end first fills
    // the gap with empty groups, so indexes 0 and 2 leave slot 1 empty.
    const Case cases[] = {
        {{{0, {"only"}}, {1, {"x"}}, {2, {"y"}}}, {"T0_only", "T1_x", "T2_y"}},
        {{{0, {"only"}}, {2, {"y"}}}, {"T0_only", "", "T1_y"}},
        {{{1, {"x"}}, {0, {"y"}}}, {"", "T0_x", "T1_y"}}, // an index behind the end lands at the end
        {{{0, {}}, {1, {"x"}}}, {"", "T1_x"}},            // no values: no group, the rest still drawn
    };
    for (const Case& c : cases) {
        TempDirectory install;
        Start start(install.path());
        start.store.Load();
        start.store.InitializeAbTests(Entries(c.entries));
        EXPECT_EQ(start.store.saveData().testGroupValues, c.expected);
        EXPECT_TRUE(start.store.saveData().testGroupAssigned);
    }

    TempDirectory install;
    Start start(install.path());
    start.store.InitializeAbTests(Entries({{0, {}}}));
    EXPECT_EQ(start.log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{
                  "SystemService.InitializeAbTest(): Entry has no value. index=0 prefix=T0"}));
    // The flag reaches the disk even though the only entry had no value to draw.
    EXPECT_EQ(nlohmann::json::parse(StoredOnDisk(install.path()))["testGroupAssigned"], true);
}

TEST(SaveDataStore, GroupsAreDrawnUniformly) {
    TempDirectory install;
    Start start(install.path(), 12345);
    std::map<std::string, int> counts;
    const auto entry = std::make_shared<AbTestEntry>(0, "P", std::vector<std::string>{"a", "b", "c"});
    for (int draw = 0; draw < 3000; ++draw) {
        // Without the clear, a further draw for index 0 would land at the end of the list, and
        // at(0) would keep returning the first result.
        start.store.saveData().testGroupValues.clear();
        start.store.InitializeAbTest(entry.get());
        ++counts[start.store.saveData().testGroupValues.at(0)];
    }
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [group, count] : counts) {
        // With 3000 draws over three groups the standard deviation is about 26, so 120 leaves more
        // than four deviations of room. The fixed seed gives the same counts on each run.
        EXPECT_NEAR(count, 1000, 120) << group;
    }
}

TEST(SaveDataStore, ReadRecordGetsItsRepairsAndMissingKeysKeepDefaults) {
    TempDirectory install;
    {
        Start writer(install.path());
        writer.preferences.SetString(key, R"({"msaa":0,"urpDpi":0,"totalPlayTime":3.5})");
        ASSERT_TRUE(writer.preferences.Save());
    }
    Start start(install.path());
    ASSERT_TRUE(start.store.Load());
    EXPECT_EQ(start.store.saveData().msaa, 1);
    EXPECT_EQ(start.store.saveData().urpDpi, defaultDpi);
    EXPECT_EQ(start.store.saveData().totalPlayTime, 3.5);
    EXPECT_TRUE(start.store.saveData().vibrationEnabled) << "absent key keeps the default";
    // The log shows the text as it was stored, zeros included, and not the repaired values.
    EXPECT_EQ(start.log.Messages(Engine::LogType::Log).at(0),
              R"(SaveData: {"msaa":0,"urpDpi":0,"totalPlayTime":3.5})");
}

TEST(SaveDataStore, StoredValuesOutOfRangeAreCorrectedWithALogLine) {
    struct Case {
        std::string fields;
        std::int32_t msaa;
        float urpDpi;
        double totalPlayTime;
        std::size_t corrections;
    };
    // In the last case three values change but two lines are logged: a dpi of 0 is replaced by the
    // default silently, while a negative one is reported.
    const Case cases[] = {
        {R"("msaa":3)", 1, 300, 3.5, 1},
        {R"("msaa":-4)", 1, 300, 3.5, 1},
        {R"("msaa":16)", 1, 300, 3.5, 1},
        {R"("msaa":8)", 8, 300, 3.5, 0},
        {R"("urpDpi":-1)", 2, defaultDpi, 3.5, 1},
        {R"("totalPlayTime":-7)", 2, 300, 0.0, 1},
        {R"("msaa":5,"urpDpi":0,"totalPlayTime":-1)", 1, defaultDpi, 0.0, 2},
    };
    for (const Case& c : cases) {
        TempDirectory install;
        {
            Start writer(install.path());
            // The added fields repeat a key that is already in the object, and the later one wins;
            // the other two keep the valid values 2, 300 or 3.5.
            writer.preferences.SetString(key,
                                         R"({"msaa":2,"urpDpi":300,"totalPlayTime":3.5,)" + c.fields + "}");
            ASSERT_TRUE(writer.preferences.Save());
        }
        Start start(install.path());
        ASSERT_TRUE(start.store.Load()) << c.fields;
        EXPECT_EQ(start.store.saveData().msaa, c.msaa) << c.fields;
        EXPECT_EQ(start.store.saveData().urpDpi, c.urpDpi) << c.fields;
        EXPECT_EQ(start.store.saveData().totalPlayTime, c.totalPlayTime) << c.fields;
        const auto warnings = start.log.Messages(Engine::LogType::Warning);
        EXPECT_EQ(warnings.size(), c.corrections) << c.fields;
        for (const std::string& warning : warnings) {
            EXPECT_EQ(warning.rfind("SaveData: corrected ", 0), 0u) << warning;
        }
    }

    // JSON text holds no infinity or NaN, but a record in memory can.
    SaveData inMemory;
    // NaN compares false with every number, so a mere test for values below zero would let it
    // through.
    inMemory.totalPlayTime = std::numeric_limits<double>::quiet_NaN();
    inMemory.urpDpi = std::numeric_limits<float>::infinity();
    EXPECT_EQ(inMemory.Verify(defaultDpi).size(), 2u);
    EXPECT_EQ(inMemory.totalPlayTime, 0.0);
    EXPECT_EQ(inMemory.urpDpi, defaultDpi);
}

// Every start logs the record; a game storing megabytes in its slot once added them to every log.
TEST(SaveDataStore, TheRecordsLogLineIsCutToABoundedLength) {
    TempDirectory install;
    {
        Start first(install.path());
        first.store.Load();
        first.store.saveData().userData = std::string(3'000'000, 'u') + "\xE6\xBC\xA2";
        ASSERT_TRUE(first.store.Save());
    }
    Start start(install.path());
    ASSERT_TRUE(start.store.Load());
    EXPECT_EQ(start.store.saveData().userData->size(), 3'000'003u) << "only the log line is cut";
    const std::string line = start.log.Messages(Engine::LogType::Log).at(0);
    // The extra 100 bytes leave room for the label in front and the note on the full size behind.
    EXPECT_LT(line.size(), SaveDataStore::kLogExcerptBytes + 100);
    EXPECT_EQ(line.rfind(R"(SaveData: {"totalPlayTime":)", 0), 0u) << line.substr(0, 100);
    EXPECT_NE(line.find("bytes in all)"), std::string::npos);

    TempDirectory multibyte; // a cut never splits a character
    {
        Start writer(multibyte.path());
        std::string text = R"({"msaa":1,"userData":)";
        // The filler brings the text to one byte short of the limit, so the three-byte character
        // begins on the excerpt's last byte and straddles the cut.
        text += std::string(SaveDataStore::kLogExcerptBytes - text.size() - 1, 'x') + "\xE6\xBC\xA2\"}";
        writer.preferences.SetString(key, text);
        ASSERT_TRUE(writer.preferences.Save());
    }
    Start cut(multibyte.path());
    cut.store.Load();
    const std::string cutLine = cut.log.Messages(Engine::LogType::Log).at(0);
    EXPECT_NE(cutLine.find("xxx... ("), std::string::npos) << "the three-byte character goes whole";
}

TEST(SaveDataStore, UnreadableStoredTextIsAFirstOpenWithTheTextInTheLog) {
    struct Case {
        std::string text;
        bool loggedAsException;
    };
    // An empty object, or one with just unknown keys, parses but still does not count as a record.
    // One known key is enough, as the test of missing keys shows.
    const Case cases[] = {
        {"{\"totalPlayTime\": 1", true},
        {"[1, 2]", true},
        {R"({"msaa":"four"})", true},
        {"\"text\"", true},
        {"", true},
        {"null", true},
        {"{}", true},
        {R"({"unrelated":1})", true},
    };
    for (const Case& c : cases) {
        TempDirectory install;
        {
            Start writer(install.path());
            writer.preferences.SetString(key, c.text);
            ASSERT_TRUE(writer.preferences.Save());
        }
        Start start(install.path());
        EXPECT_FALSE(start.store.Load()) << c.text;
        EXPECT_EQ(start.store.saveData(), SaveData(defaultDpi, false)) << c.text;
        const auto exceptions = start.log.Messages(Engine::LogType::Exception);
        ASSERT_EQ(exceptions.size(), c.loggedAsException ? 1u : 0u) << c.text;
        if (c.loggedAsException) {
            EXPECT_NE(exceptions[0].find(c.text), std::string::npos) << "the bad text is kept in the log";
            EXPECT_EQ(start.log.Messages(Engine::LogType::Error),
                      (std::vector<std::string>{
                          "SaveData: no good copy of the record is left; starting as a first open"}))
                << c.text;
        }
        // A failed load does not block saving: the fresh record replaces the unreadable text.
        ASSERT_TRUE(start.store.Save());
        EXPECT_TRUE(nlohmann::json::parse(StoredOnDisk(install.path())).is_object())
            << "overwritten by the save";
    }
}

// One damaged value once wiped the player: new A/B groups, play time gone, first open sent again.
TEST(SaveDataStore, DamagedRecordIsRestoredFromItsLastGoodCopy) {
    // Each entry harms the main key alone, so the copy kept under the other key stays good.
    const std::function<void(Engine::PreferenceStore&)> damages[] = {
        [](auto& p) { p.SetString(key, R"({"totalPlayTime":1,"msaa":)"); }, // a flipped byte
        [](auto& p) { p.SetString(key, "{}"); }, [](auto& p) { p.SetString(key, "null"); },
        [](auto& p) { p.SetString(key, ""); }, [](auto& p) { p.SetInt(key, 7); },
        [](auto& p) { p.SetString(key, R"({"msaa":"four"})"); },
        // A flipped byte in a key's name once read as a record without groups.
        [](auto& p) { p.SetString(key, R"({"testGroupAssigned":true,"testGroupValaes":["T0_a"]})"); },
        // A letter of a group changed on disk: still a record, but not the one its check value is of.
        [](auto& p) { p.SetString(key, R"({"testGroupAssigned":true,"testGroupValues":["T0_x"]})"); },
        [](auto& p) { p.DeleteKey(key); }, // the key's own bytes damaged
    };
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        TempDirectory install;
        std::vector<std::string> groups;
        {
            Start first(install.path());
            first.store.Load();
            first.store.InitializeAbTests(Entries({{0, {"a", "b", "c"}}}));
            groups = first.store.saveData().testGroupValues;
            first.store.saveData().totalPlayTime = 42.0;
            ASSERT_TRUE(first.store.Save());
            first.store.saveData().totalPlayTime = 50.0;
            // A save first keeps the record stored before it as the copy. After this one the main
            // key holds 50 and the copy 42, which is why 42 comes back once the main key is
            // damaged.
            ASSERT_TRUE(first.store.Save());
            damages[i](first.preferences);
            ASSERT_TRUE(first.preferences.Save());
        }
        Start start(install.path());
        ASSERT_TRUE(start.store.Load()) << i;
        EXPECT_EQ(start.store.saveData().testGroupValues, groups) << i;
        EXPECT_TRUE(start.store.saveData().testGroupAssigned) << i;
        EXPECT_EQ(start.store.saveData().totalPlayTime, 42.0) << "the copy before the last save " << i;
        ASSERT_EQ(start.log.Count(Engine::LogType::Warning), 1u) << i;
        EXPECT_NE(start.log.Messages(Engine::LogType::Warning)[0].find("restored its last good copy"),
                  std::string::npos);

        start.store.saveData().totalPlayTime = 60.0;
        // The copy must now be the restored record with 42, not the damaged text found on disk. If
        // the bad text were kept as the copy, the next damage would leave nothing to restore.
        ASSERT_TRUE(start.store.Save());
        start.preferences.SetString(key, "garbage");
        ASSERT_TRUE(start.preferences.Save());
        Start next(install.path());
        ASSERT_TRUE(next.store.Load()) << "the restored record became the next copy " << i;
        EXPECT_EQ(next.store.saveData().totalPlayTime, 42.0) << i;
    }

    TempDirectory install; // both copies bad: a first open, said so
    {
        Start writer(install.path());
        writer.preferences.SetString(key, "{");
        writer.preferences.SetString(std::string(SaveDataStore::previousSaveDataKey), "[");
        ASSERT_TRUE(writer.preferences.Save());
    }
    Start start(install.path());
    EXPECT_FALSE(start.store.Load());
    // One exception for each of the two bad texts, then a single error for the outcome.
    EXPECT_EQ(start.log.Count(Engine::LogType::Exception), 2u);
    EXPECT_EQ(start.log.Count(Engine::LogType::Error), 1u);
}

TEST(SaveDataStore, ResetStoresAFreshRecordThenBlocksEverySaveOfTheRun) {
    TempDirectory install;
    Start start(install.path());
    // A reset redraws the groups, so it needs the entries first; without them it logs an error and
    // leaves the disk alone.
    start.store.ResetSaveData();
    EXPECT_EQ(start.log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"No AB TestEntries Set. ResetSaveData() is ignored."}));
    EXPECT_EQ(StoredOnDisk(install.path()), "") << "nothing changed before the entries are known";

    const auto entries = Entries({{0, {"a", "b"}}, {1, {"c"}}});
    start.store.SetLastAbTestEntries(entries);
    start.store.Load();
    start.store.InitializeAbTests(entries);
    start.store.saveData().totalPlayTime = 100.0;
    ASSERT_TRUE(start.store.Save());
    // Taken before the reset on purpose, to show that a view handed out earlier does not keep the
    // old groups. T1 has a single value, so the redraw gives "c" whatever the random source
    // returns.
    const AbTestValueList view = start.store.GetAbTestValueList();

    start.store.ResetSaveData();
    const std::string afterReset = StoredOnDisk(install.path());
    const auto stored = nlohmann::json::parse(afterReset);
    EXPECT_EQ(stored["totalPlayTime"], 0.0);
    EXPECT_EQ(stored["testGroupAssigned"], true);
    EXPECT_EQ(stored["testGroupValues"].size(), 2u);
    EXPECT_EQ(view.GetTestGroupStringValue(1, "T1", ""), "c") << "an older view sees the redrawn groups";
    EXPECT_TRUE(start.store.saveBlocked());

    // The change stays in memory; the disk must keep the reset record byte for byte.
    start.store.saveData().totalPlayTime = 5.0;
    EXPECT_FALSE(start.store.Save());
    EXPECT_FALSE(start.store.SaveUserData(GameRecord{1, "x"})) << "a refused save is not reported as stored";
    EXPECT_EQ(StoredOnDisk(install.path()), afterReset);
    EXPECT_EQ(start.log.Count(Engine::LogType::Error), 3u)
        << "one error per refused save, plus the first one";
    EXPECT_EQ(start.log.Messages(Engine::LogType::Error).back(),
              "SaveData has been reseted. REBOOT APPLICATION. Save() is ignored.");
    EXPECT_EQ(start.log.Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"SaveData has been reseted. REBOOT APPLICATION."}));

    // The block belongs to the store object and is not saved, so a new Start is free to write.
    Start next(install.path());
    EXPECT_TRUE(next.store.Load()) << "the next start finds the fresh record";
    ASSERT_TRUE(next.store.Save()) << "saving works again after a restart";
}

TEST(SaveDataStore, DeleteThenRestartIsAFirstOpen) {
    TempDirectory install;
    {
        Start start(install.path());
        start.store.Load();
        // An empty list draws nothing but still marks the groups as assigned and stores the
        // record, so there is something to delete.
        start.store.InitializeAbTests({});
        start.store.DeleteSaveData();
        EXPECT_TRUE(start.store.saveData().testGroupAssigned) << "the record in memory is untouched";
    }
    Start next(install.path());
    // A missing main key alone is treated as damage and answered from the copy, so a first open
    // here means that no usable copy is left either.
    EXPECT_FALSE(next.store.Load());
}

TEST(SaveDataStore, UserDataSlot) {
    TempDirectory install;
    Start start(install.path());
    SaveData& data = start.store.saveData();
    EXPECT_FALSE(start.store.HasUserData());
    EXPECT_EQ(start.store.LoadUserData<GameRecord>(), GameRecord{}) << "empty slot";
    data.userData = "";
    EXPECT_FALSE(start.store.HasUserData());

    // The unknown key level is ignored and the absent coins stays 0, without an exception in the
    // log.
    data.userData = R"({"name":"other shape","level":3})";
    EXPECT_EQ(start.store.LoadUserData<GameRecord>(), (GameRecord{0, "other shape"}))
        << "what the parser fills";
    EXPECT_EQ(start.log.Count(Engine::LogType::Exception), 0u);

    data.userData = "not json";
    // Text that cannot be parsed gives a default record and one logged exception; nothing is
    // thrown to the caller.
    EXPECT_EQ(start.store.LoadUserData<GameRecord>(), GameRecord{});
    EXPECT_EQ(start.log.Count(Engine::LogType::Exception), 1u);
}

TEST(SaveDataStore, FailingPreferenceStoreIsLoggedAndReportedNeverThrown) {
    TempDirectory root;
    const auto blocked = root.path() / "file-not-directory";
    // A plain file sits where the store expects a directory, so writing must fail. The temporary
    // stream closes at the end of this statement, before the store is opened.
    std::ofstream(blocked) << "x";
    Start start(blocked); // the store cannot create its file and keeps values in memory
    EXPECT_FALSE(start.store.Load());
    EXPECT_FALSE(start.store.Save());
    EXPECT_FALSE(start.store.SaveUserData(GameRecord{3, "y"}));
    EXPECT_EQ(start.store.LoadUserData<GameRecord>(), (GameRecord{3, "y"}))
        << "kept in memory for the next save";
    // One error for each of the two failed saves; the failed delete below adds the third.
    EXPECT_EQ(start.log.Count(Engine::LogType::Error), 2u);
    start.store.DeleteSaveData();
    EXPECT_EQ(start.log.Count(Engine::LogType::Error), 3u);
}
