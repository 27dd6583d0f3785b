// What the web page can ask the program: the calls behind `tarnwick.dumpEvents()` and
// `tarnwick.storedPreference()`, for reading back what a run stored.
#include "App/SdkSet.h"
#include "Engine/Storage/SqliteDatabase.h"

#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// A copy of `text` the page frees with `_free`.
char* PageString(const std::string& text) {
    auto* result = static_cast<char*>(std::malloc(text.size() + 1));
    if (result != nullptr) {
        std::memcpy(result, text.c_str(), text.size() + 1);
    }
    return result;
}

} // namespace

extern "C" {

// The JSON lines `tarnwick --dump-events` prints for the data directory at `dataDirectory`, or the
// error text.
EMSCRIPTEN_KEEPALIVE char* tarnwick_dump_events(const char* dataDirectory) {
    std::ostringstream out;
    std::ostringstream err;
    DumpEventsCommand(std::filesystem::path(dataDirectory), out, err);
    return PageString(out.str() + err.str());
}

// The stored text of one preference (numbers as their text), or an empty text when there is none.
EMSCRIPTEN_KEEPALIVE char* tarnwick_stored_preference(const char* dataDirectory, const char* key) {
    try {
        Engine::SqliteDatabase database =
            Engine::SqliteDatabase::Open(std::filesystem::path(dataDirectory) / "preferences.db");
        Engine::SqliteStatement statement = database.Prepare("SELECT value FROM preferences WHERE key = ?");
        statement.BindText(1, key);
        return PageString(statement.Step() ? std::string(statement.ColumnText(0)) : std::string());
    } catch (const std::exception& error) {
        return PageString(std::string());
    }
}

} // extern "C"
