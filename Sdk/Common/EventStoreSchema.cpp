#include "Sdk/Common/EventStoreSchema.h"

#include "Engine/Storage/SqliteDatabase.h"

namespace Sdk::EventStoreSchema {

void Create(Engine::SqliteDatabase& database) {
    database.QueryText("PRAGMA journal_mode=WAL");
    // Analytics records are not worth a disk flush per commit; losing the last few to a power cut is fine.
    database.Execute("PRAGMA synchronous=NORMAL");
    database.Execute("CREATE TABLE IF NOT EXISTS events("
                     "id INTEGER PRIMARY KEY AUTOINCREMENT, time_us INTEGER NOT NULL, sdk TEXT NOT NULL, "
                     "kind TEXT NOT NULL, name TEXT NOT NULL, parameters TEXT NOT NULL)");
}

} // namespace Sdk::EventStoreSchema
