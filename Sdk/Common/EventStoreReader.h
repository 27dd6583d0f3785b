#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace Sdk {

// A record read back from the event store.
struct StoredEvent {
    std::int64_t id = 0;
    std::chrono::system_clock::time_point time;
    std::string sdk;
    std::string kind;
    std::string name;
    nlohmann::ordered_json parameters; // an object, in the order the parameters were given
};

// Everything in the event store file, oldest first; nothing when the file does not exist. Throws
// Engine::SqliteError when the file cannot be read and Engine::ContentError for a damaged row.
std::vector<StoredEvent> ReadEventStore(const std::filesystem::path& file);

// One line of the dump: {"time": UTC text with microseconds, "sdk", "kind", "name", "parameters"}.
nlohmann::ordered_json ToJsonLine(const StoredEvent& event);

// Writes every record of `dataDirectory`'s event store as one JSON line each, oldest first, and
// returns how many. Throws as ReadEventStore.
std::size_t DumpEvents(const std::filesystem::path& dataDirectory, std::ostream& out);

} // namespace Sdk
