#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Storage/PreferenceValues.h"
#include "Engine/Storage/SqliteDatabase.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace Engine {

// How far a save goes before it returns. Both write the transaction to the file before returning, so a
// killed process loses neither; they differ in whether the disk is told to make it durable now.
enum class SaveDurability {
    // Synced to the disk (fsync): survives losing power too.
    Durable,
    // Not synced by itself: the next durable save syncs the log, and with it this transaction. For
    // writes that may wait a moment for that (a level start's statistics after the clear's commit).
    WithNextDurableSave,
};

// The preference table in one SQLite file. Every call throws SqliteError on failure; a failed Commit
// leaves the file as it was.
class PreferenceFile {
public:
    // Opens or creates the file, checks it and reads every stored value into `values`.
    static PreferenceFile Open(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                               PreferenceMap& values, const LogSink& log);

    // Applies `changes` (after deleting everything when `clearFirst`) in one transaction, synced to the
    // disk as `durability` says.
    void Commit(bool clearFirst, const PreferenceChanges& changes,
                SaveDurability durability = SaveDurability::Durable);

    bool IsReadOnly() const { return database_.IsReadOnly(); }

private:
    explicit PreferenceFile(SqliteDatabase database);

    void Rollback() noexcept;

    SqliteDatabase database_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement upsert_;
    SqliteStatement erase_;
    SqliteStatement eraseAll_;
    // The sync level the connection is at; none until a commit has set it (opening sets FULL, but
    // through a statement of its own that may not have been the last word).
    std::optional<SaveDurability> synchronous_;
};

} // namespace Engine
