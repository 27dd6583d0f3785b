/*
 * Exercises PreferenceStore as a typed key-value store over a directory: a value that is set can
 * be read back at once, Save puts it in the file, and a second store on the same directory shows
 * what was kept. Tests of stored data end the first store's block before opening the next, so what
 * the second one returns has to come from disk. Tests that need a file make their own
 * TempDirectory and so share no state. Where logging matters, a LogCapture sink is handed to the
 * constructor and its messages are read afterwards.
 */
#include "Engine/Storage/PreferenceStore.h"

#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::PreferenceStore;
using LogCapture = TestSupport::LogCapture;
using TestSupport::TempDirectory;

// A getter of the wrong kind acts as if the key were absent: it returns the caller's default and
// converts nothing, so 5 is not printed as "5" and "123" is not parsed. HasKey ignores the kind
// and still finds the key.
TEST(PreferenceStore, DefaultsForAbsentKeysAndForKeysOfTheOtherKind) {
    TempDirectory directory;
    PreferenceStore store(directory.path());
    EXPECT_FALSE(store.HasKey("levelIndex"));
    EXPECT_EQ(store.GetInt("levelIndex"), 0);
    EXPECT_EQ(store.GetInt("levelIndex", 42), 42);
    EXPECT_EQ(store.GetString("name", "fallback"), "fallback");

    store.SetInt("number", 5);
    store.SetString("text", "123");
    EXPECT_EQ(store.GetString("number", "none"), "none");
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_TRUE(store.HasKey("number"));
}

// A cut-short file or a value of the wrong kind once read as a first start without a word.
TEST(PreferenceStore, AnEmptyFileAndAValueOfTheOtherKindAreLogged) {
    TempDirectory directory;
    {
        PreferenceStore store(directory.path());
        // Stored as text although it looks like a number, so the int reads below meet a value of
        // the other kind that came from the file.
        store.SetString("levelIndex", "12");
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PreferenceStore store(directory.path(), log.Sink());
    EXPECT_EQ(store.GetInt("levelIndex", 0), 0);
    // The repeated read is deliberate: the expected list holds one message, so a warning per read
    // would fail here.
    EXPECT_EQ(store.GetInt("levelIndex", 0), 0);
    EXPECT_EQ(log.Messages(LogCapture::Level::Warning),
              (std::vector<std::string>{
                  "Preferences: \"levelIndex\" holds a text where an int is read; using the default"}))
        << "once per key";
    EXPECT_FALSE(log.Has(LogCapture::Level::Error));

    TempDirectory truncated;
    // The unnamed stream creates a file of 0 bytes and closes it at the end of the statement,
    // before the store opens the path.
    std::ofstream(truncated.path() / "preferences.db").flush();
    LogCapture truncatedLog;
    PreferenceStore emptied(truncated.path(), truncatedLog.Sink());
    // An empty file is reported as an error, yet the store goes on using it and stays persistent.
    EXPECT_TRUE(emptied.persistent());
    ASSERT_EQ(truncatedLog.Count(LogCapture::Level::Error), 1u);
    EXPECT_NE(truncatedLog.Messages(LogCapture::Level::Error)[0].find("is empty (0 bytes)"),
              std::string::npos);
}

// Keys and values reach SQLite only as bound parameters, so quotes, SQL and odd bytes are plain data.
TEST(PreferenceStore, SavedValuesSurviveReopening) {
    TempDirectory directory;
    // Pasted into SQL text, this key would close the string and the parenthesis, then run a
    // statement of its own.
    const std::string awkwardKey = "x'); DROP TABLE preferences; --";
    const std::string bigText(100000, 'q');
    {
        PreferenceStore store(directory.path());
        store.SetInt("levelIndex", 7);
        // Both ends of the 32-bit range, so a lost sign or a narrower column type would show.
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        store.SetString("Velkor.HyperCasual.SystemService.SaveData", R"({"msaa":1})");
        store.SetString(awkwardKey, "'\"\\ \xE6\xB9\x96");
        store.SetString("", "empty key");
        store.SetString("empty", "");
        store.SetString("digits", "0042");
        // The length of 3 is needed: built from the bare literal, the string would stop at the
        // zero byte and hold just "a".
        store.SetString("zero byte", std::string("a\0b", 3));
        store.SetString("big", bigText);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    PreferenceStore store(directory.path());
    EXPECT_EQ(store.GetInt("levelIndex"), 7);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetString("Velkor.HyperCasual.SystemService.SaveData"), R"({"msaa":1})");
    EXPECT_EQ(store.GetString(awkwardKey), "'\"\\ \xE6\xB9\x96");
    EXPECT_EQ(store.GetString(""), "empty key");
    // An empty text is a value, not an absence: the key exists and the default is not used.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("digits"), "0042");
    // Digits stay text after reopening too: "0042" keeps its leading zeros and is not offered as
    // the int 42.
    EXPECT_EQ(store.GetInt("digits", -1), -1);
    EXPECT_EQ(store.GetString("zero byte"), std::string("a\0b", 3));
    EXPECT_EQ(store.GetString("big"), bigText);
}

TEST(PreferenceStore, ChangesBeforeSaveAreVisibleButNotStored) {
    TempDirectory directory;
    {
        PreferenceStore store(directory.path());
        store.SetInt("levelIndex", 1);
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Save());
        // One change of each kind is left unsaved: an overwrite, a new key and a delete. The block
        // then ends without a Save, so destroying the store must not write them.
        store.SetInt("levelIndex", 2);
        store.SetString("fresh", "x");
        store.DeleteKey("kept");
        EXPECT_EQ(store.GetInt("levelIndex"), 2);
        EXPECT_EQ(store.GetString("fresh"), "x");
        EXPECT_FALSE(store.HasKey("kept"));
        EXPECT_TRUE(store.hasUnsavedChanges());
    }
    PreferenceStore store(directory.path());
    EXPECT_EQ(store.GetInt("levelIndex"), 1);
    EXPECT_FALSE(store.HasKey("fresh"));
    EXPECT_TRUE(store.HasKey("kept"));
}

TEST(PreferenceStore, DeletesAreSavedLikeSets) {
    TempDirectory directory;
    {
        PreferenceStore store(directory.path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        // Deleting an absent key is harmless and does not make the next Save fail.
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(directory.path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // Everything goes, and what is set after DeleteAll in the same save stays.
        store.DeleteAll();
        store.SetInt("after", 9);
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(directory.path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 9);
}

TEST(PreferenceStore, MovesKeepTheOpenFile) {
    TempDirectory directory;
    LogCapture log;
    auto owned = std::make_unique<PreferenceStore>(directory.path(), log.Sink());
    // Set before the move and saved after it, so the pending change has to travel with the store
    // as well as the open file.
    owned->SetInt("levelIndex", 3);
    PreferenceStore moved = std::move(*owned);
    // Destroys the moved-from store while its successor is in use. If it still owned the database,
    // this would close it and the Save below would fail.
    owned.reset();
    EXPECT_TRUE(moved.persistent());
    EXPECT_TRUE(moved.Save());
    EXPECT_EQ(PreferenceStore(directory.path()).GetInt("levelIndex"), 3);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PreferenceStore, InMemoryStoreSavesWithoutAFile) {
    PreferenceStore store = PreferenceStore::InMemory();
    store.SetInt("levelIndex", 4);
    // Save succeeds with nothing on disk, so its result alone doesn't tell that data will outlive
    // the process; persistent() does.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("levelIndex"), 4);
    EXPECT_FALSE(store.persistent());
}

} // namespace
