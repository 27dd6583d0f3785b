/*
 * Puts the preference store in front of a damaged file, a path it cannot open, a locked database
 * and a file that cannot grow. The tests check the same few signals: what Save returns, whether an
 * error was logged, and which values survive in memory and on disk. To see what is on disk they
 * open a second store on the same directory, because the first would answer from the values it
 * holds.
 */
#include "Engine/Storage/PreferenceStore.h"
#include "StorageTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TempDirectory.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

using Engine::PreferenceStore;
using LogCapture = TestSupport::LogCapture;
using TestSupport::TempDirectory;

// A file that cannot be opened yields an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes, std::streamoff at = 0) {
    // Opening for both input and output keeps the existing bytes, which allows a patch in the
    // middle, but fails if the file does not exist. The second open then creates it.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) {
        out.open(path, std::ios::binary | std::ios::out);
    }
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A store file with enough keys to span several pages, closed so everything is in the main file.
void MakeStoreWithManyKeys(const std::filesystem::path& directory) {
    PreferenceStore store(directory);
    // 400 values of 50 bytes come to 20,000 bytes before keys and overhead, well past the 8192
    // bytes that the damage below reaches.
    for (int i = 0; i < 400; ++i) {
        store.SetString("key" + std::to_string(i), std::string(50, 'v'));
    }
    ASSERT_TRUE(store.Save());
}

TEST(PreferenceFailure, DamagedFileIsSetAsideAndAFreshOneStarted) {
    const struct {
        const char* name;
        void (*damage)(const std::filesystem::path& directory, const std::filesystem::path& file);
    } cases[] = {
        {"not a database",
         [](const std::filesystem::path&, const std::filesystem::path& file) {
             // The content lacks the SQLite header, so the file is not recognised as a database at
             // all.
             WriteBytes(file, std::string(8192, 'x'));
         }},
        {"damaged pages",
         [](const std::filesystem::path& directory, const std::filesystem::path& file) {
             MakeStoreWithManyKeys(directory);
             // Overwrites bytes 4096 to 8191 and leaves the header alone, so the file still looks
             // like a database and the damage has to be found further in.
             WriteBytes(file, std::string(4096, '\x5a'), 4096);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory directory;
        const auto file = directory.path() / "preferences.db";
        c.damage(directory.path(), file);
        // Read before the store opens, because opening moves the file away.
        const std::string damagedBytes = ReadBytes(file);

        // Declared before the store, so it is destroyed after it and can take messages until the
        // store is gone.
        LogCapture log;
        {
            // The inner block closes this store before the directory is examined and opened again.
            PreferenceStore store(directory.path(), log.Sink());
            EXPECT_TRUE(log.Has(Engine::LogType::Error));
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("levelIndex", 5);
            EXPECT_TRUE(store.Save());
        }
        // The old file must be kept byte for byte under the new name.
        EXPECT_EQ(ReadBytes(directory.path() / "preferences.db.corrupt-1"), damagedBytes);
        LogCapture reopenLog;
        PreferenceStore reopened(directory.path(), reopenLog.Sink());
        EXPECT_EQ(reopened.GetInt("levelIndex"), 5);
        EXPECT_TRUE(reopenLog.lines().empty());
    }
}

TEST(PreferenceFailure, UnopenableFileFallsBackToMemory) {
    TempDirectory directory;
    // A directory in the file's place cannot be opened as a database.
    std::filesystem::create_directory(directory.path() / "preferences.db");
    LogCapture log;
    PreferenceStore store(directory.path(), log.Sink());
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log.Has(Engine::LogType::Error));

    store.SetInt("levelIndex", 3);
    EXPECT_EQ(store.GetInt("levelIndex"), 3);
    EXPECT_FALSE(store.Save());
    // The second call shows that the failure is lasting, and that a failed save is not taken as
    // done.
    EXPECT_FALSE(store.Save());
    // Unlike a damaged file, whatever stands in the way here is left where it is.
    EXPECT_TRUE(std::filesystem::is_directory(directory.path() / "preferences.db"));
}

TEST(PreferenceFailure, LockedDatabaseFailsTheSaveAndTheNextSaveRetries) {
    TempDirectory directory;
    LogCapture log;
    // The short timeout keeps the save that must fail from waiting long for the lock.
    PreferenceStore store(directory.path(), log.Sink(), {.busyTimeout = std::chrono::milliseconds(20)});
    store.SetInt("levelIndex", 1);
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((directory.path() / "preferences.db").c_str(), &other), SQLITE_OK);
    // The second connection holds the lock until the ROLLBACK below, so the store cannot write in
    // between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("levelIndex", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Has(Engine::LogType::Error));
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.GetInt("levelIndex"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No value is set again before this call, so it succeeds in writing 2 only if the failed save
    // kept its change pending.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(directory.path()).GetInt("levelIndex"), 2);
}

// A full disk, played by a file-size limit in a child process so the limit cannot leak into other tests.
TEST(PreferenceFailure, FullDiskFailsTheSaveAndKeepsTheLastSavedState) {
    TempDirectory directory;
    {
        PreferenceStore store(directory.path());
        store.SetInt("levelIndex", 1);
        ASSERT_TRUE(store.Save());
    }
    const int childResult = StorageTest::RunInChild([&] {
        LogCapture log;
        // Opened before the limit is set, so that only the save runs into it.
        PreferenceStore store(directory.path(), log.Sink());
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is 0; with it a write cannot extend a file.
        const rlimit limit{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        store.SetInt("levelIndex", 2);
        store.SetString("payload", std::string(10000, 'p'));
        if (store.Save()) {
            // The child's result tells the cases apart: 1 means the save succeeded, 2 that it
            // failed without an error logged or without keeping its changes, and 0 that all went
            // as expected.
            return 1;
        }
        return log.Has(Engine::LogType::Error) && store.hasUnsavedChanges() ? 0 : 2;
    });
    EXPECT_EQ(childResult, 0);
    LogCapture log;
    PreferenceStore store(directory.path(), log.Sink());
    EXPECT_EQ(store.GetInt("levelIndex"), 1);
    EXPECT_FALSE(store.HasKey("payload"));
    // An empty log shows that the failed save left a file that opens without complaint.
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
