#pragma once

namespace Engine {
class SqliteDatabase;
}

namespace Sdk::EventStoreSchema {

// One row per record, in the order they were appended (the row id). Parameters are a JSON object.
inline constexpr const char* insertSql =
    "INSERT INTO events(time_us, sdk, kind, name, parameters) VALUES(?1, ?2, ?3, ?4, ?5)";
// Drops every record but the newest ?1 (ids only grow, so the newest are the highest).
inline constexpr const char* trimSql = "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1";
inline constexpr const char* selectSql =
    "SELECT id, time_us, sdk, kind, name, parameters FROM events ORDER BY id";

// Creates the table if needed; journal in write-ahead mode so a reader never blocks the writer.
void Create(Engine::SqliteDatabase& database);

} // namespace Sdk::EventStoreSchema
