#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Storage/PreferenceValues.h"
#include "Engine/Storage/SqliteDatabase.h"

#include <chrono>
#include <filesystem>

namespace Engine {

// The preference table in one SQLite file. Every call throws SqliteError on failure; a failed Commit
// leaves the file as it was.
class PreferenceFile {
public:
    // Opens or creates the file, checks it and reads every stored value into `values`.
    static PreferenceFile Open(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                               PreferenceMap& values, const LogSink& log);

    // Applies `changes` (after deleting everything when `clearFirst`) in one durable transaction.
    void Commit(bool clearFirst, const PreferenceChanges& changes);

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
};

} // namespace Engine
