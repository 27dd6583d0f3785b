// Which saves make the disk sync the store's log. SQLite syncs through fdatasync on Linux; this test
// program puts its own fdatasync in front of the C library's to count the calls.
#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/TempDirectory.h"

#include <atomic>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {
std::atomic<int> dataSyncs{0};
} // namespace

extern "C" int fdatasync(int fd) {
    using Sync = int (*)(int);
    static const auto next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    ++dataSyncs;
    return next(fd);
}

namespace {

using Engine::PreferenceStore;
using Engine::SaveDurability;

// The syncs one save of `value` makes.
int SyncsOfSave(PreferenceStore& store, std::int32_t value, SaveDurability durability) {
    store.SetInt("counter", value);
    const int before = dataSyncs.load();
    EXPECT_TRUE(store.Save(durability));
    return dataSyncs.load() - before;
}

TEST(PreferenceSync, ARidingSaveIsWrittenUnsyncedAndTheNextDurableSaveSyncsIt) {
    TestSupport::TempDirectory directory;
    PreferenceStore store(directory.path());
    ASSERT_TRUE(store.persistent());
    ASSERT_GT(SyncsOfSave(store, 1, SaveDurability::Durable), 0) << "fdatasync is what SQLite syncs with";

    EXPECT_EQ(SyncsOfSave(store, 2, SaveDurability::WithNextDurableSave), 0);
    // Already in the file, where another connection (or the next run after a kill) reads it.
    EXPECT_EQ(PreferenceStore(directory.path()).GetInt("counter"), 2);

    EXPECT_GT(SyncsOfSave(store, 3, SaveDurability::Durable), 0) << "the store is back to syncing";
    EXPECT_EQ(SyncsOfSave(store, 4, SaveDurability::WithNextDurableSave), 0);
    EXPECT_GT(SyncsOfSave(store, 5, SaveDurability::Durable), 0);
    EXPECT_EQ(PreferenceStore(directory.path()).GetInt("counter"), 5);
}

} // namespace
