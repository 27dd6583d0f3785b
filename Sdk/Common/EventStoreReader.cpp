/*
 * Reads the event store's file back and prints it as text, one JSON object per line. DumpEvents
 * loads all records through ReadEventStore and then writes each one as formatted by ToJsonLine, so
 * a read that throws leaves the output untouched. It looks for the default file name, not for one
 * set through EventStoreOptions.
 */
#include "Sdk/Common/EventStoreReader.h"

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/SqliteDatabase.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreSchema.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace Sdk {

std::vector<StoredEvent> ReadEventStore(const std::filesystem::path& file) {
    std::vector<StoredEvent> events;
    // Tested first, as opening would create the file: the store makes its own through the same
    // call.
    if (!std::filesystem::exists(file)) {
        return events;
    }
    Engine::SqliteDatabase database = Engine::SqliteDatabase::Open(file);
    database.SetBusyTimeout(2000);
    EventStoreSchema::Create(database); // an empty file left by a failed first run reads as no records
    Engine::SqliteStatement select = database.Prepare(EventStoreSchema::selectSql);
    while (select.Step()) {
        StoredEvent event;
        event.id = select.ColumnInt(0);
        event.time = std::chrono::system_clock::time_point(std::chrono::microseconds(select.ColumnInt(1)));
        event.sdk = select.ColumnText(2);
        event.kind = select.ColumnText(3);
        event.name = select.ColumnText(4);
        // With exceptions off, bad text gives a discarded value, turned below into an error that
        // names the event's id and ends the whole read.
        event.parameters = nlohmann::ordered_json::parse(select.ColumnText(5), nullptr, false);
        if (event.parameters.is_discarded()) {
            throw Engine::ContentError("", fmt::format("event {}: parameters are not JSON", event.id));
        }
        events.push_back(std::move(event));
    }
    return events;
}

nlohmann::ordered_json ToJsonLine(const StoredEvent& event) {
    using namespace std::chrono;
    const auto micros = time_point_cast<microseconds>(event.time);
    // Rounding down keeps the fraction from going negative: 1500000 microseconds give
    // 00:00:01.500000 on 1 January 1970, and -1 gives 23:59:59.999999 on the day before.
    const auto whole = floor<seconds>(micros);
    return {
        {"time", fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:06}Z", whole, (micros - whole).count())},
        {"sdk", event.sdk},
        {"kind", event.kind},
        {"name", event.name},
        {"parameters", event.parameters},
    };
}

std::size_t DumpEvents(const std::filesystem::path& dataDirectory, std::ostream& out) {
    const std::vector<StoredEvent> events = ReadEventStore(dataDirectory / eventStoreFileName);
    for (const StoredEvent& event : events) {
        out << ToJsonLine(event).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
    }
    return events.size();
}

} // namespace Sdk
