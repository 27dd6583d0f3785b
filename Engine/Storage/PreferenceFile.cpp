#include "Engine/Storage/PreferenceFile.h"

#include <fmt/format.h>
#include <limits>
#include <sqlite3.h>

namespace Engine {
namespace {

// The value column has no declared type, so SQLite keeps each value's own type (an int stays an int,
// a text that looks like a number stays text).
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS preferences ("
                                "key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

void Configure(SqliteDatabase& database, std::chrono::milliseconds busyTimeout) {
    database.SetBusyTimeout(static_cast<int>(busyTimeout.count()));
    // WAL keeps the last committed state readable whatever moment the process dies at, and FULL syncs
    // the log at every commit so a saved value also survives losing power. Where WAL is unavailable
    // the rollback journal with FULL gives the same guarantee, only slower.
    database.QueryText("PRAGMA journal_mode=WAL");
    database.Execute("PRAGMA synchronous=FULL");
    database.QuickCheck();
    database.Execute(kSchema);
}

void ReadAll(SqliteDatabase& database, PreferenceMap& values, const LogSink& log) {
    SqliteStatement select = database.Prepare("SELECT key, value FROM preferences");
    while (select.Step()) {
        std::string key(select.ColumnText(0));
        const int type = select.ColumnType(1);
        if (type == SQLITE_INTEGER) {
            const std::int64_t value = select.ColumnInt(1);
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                values.insert_or_assign(std::move(key), static_cast<std::int32_t>(value));
                continue;
            }
        } else if (type == SQLITE_TEXT) {
            values.insert_or_assign(std::move(key), std::string(select.ColumnText(1)));
            continue;
        }
        log.Warning(fmt::format("Preferences: ignoring stored value of unexpected form for key \"{}\"", key));
    }
}

} // namespace

PreferenceFile::PreferenceFile(SqliteDatabase database)
    : database_(std::move(database)), begin_(database_.Prepare("BEGIN IMMEDIATE")),
      commit_(database_.Prepare("COMMIT")),
      upsert_(database_.Prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value")),
      erase_(database_.Prepare("DELETE FROM preferences WHERE key = ?1")),
      eraseAll_(database_.Prepare("DELETE FROM preferences")) {}

PreferenceFile PreferenceFile::Open(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                                    PreferenceMap& values, const LogSink& log) {
    SqliteDatabase database = SqliteDatabase::Open(path);
    Configure(database, busyTimeout);
    ReadAll(database, values, log);
    return PreferenceFile(std::move(database));
}

void PreferenceFile::Commit(bool clearFirst, const PreferenceChanges& changes, SaveDurability durability) {
    // Set before each transaction that asks for another level than the last one did. In WAL mode NORMAL
    // writes the transaction to the log without syncing it; the log is synced in order, so the next
    // FULL commit makes it durable as well. Not a prepared statement: SQLite applies this pragma when
    // it compiles it, and compiling it at every save was a good part of a small save's time. The
    // level is a setting of the connection, not of a transaction: a failed commit leaves it as set,
    // and a failed pragma leaves it unknown, so the next save sets it again.
    if (synchronous_ != durability) {
        synchronous_.reset();
        database_.Execute(durability == SaveDurability::Durable ? "PRAGMA synchronous=FULL"
                                                                : "PRAGMA synchronous=NORMAL");
        synchronous_ = durability;
    }
    begin_.Run();
    try {
        if (clearFirst) {
            eraseAll_.Run();
        }
        for (const auto& [key, change] : changes) {
            if (!change) {
                erase_.BindText(1, key);
                erase_.Run();
            } else if (const auto* number = std::get_if<std::int32_t>(&*change)) {
                upsert_.BindText(1, key);
                upsert_.BindInt(2, *number);
                upsert_.Run();
            } else {
                upsert_.BindText(1, key);
                upsert_.BindText(2, std::get<std::string>(*change));
                upsert_.Run();
            }
        }
        commit_.Run();
    } catch (...) {
        Rollback();
        throw;
    }
}

void PreferenceFile::Rollback() noexcept {
    // A failed COMMIT can leave the transaction open (busy) or already rolled back (I/O error).
    if (database_.InTransaction()) {
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

} // namespace Engine
