// What the web page can ask the program: the calls behind `tarnwick.dumpEvents()`.
#include "App/SdkSet.h"

#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <sstream>

extern "C" {

// The JSON lines `tarnwick --dump-events` prints for the data directory at `dataDirectory`, or the
// error text; the caller frees the result with `_free`.
EMSCRIPTEN_KEEPALIVE char* tarnwick_dump_events(const char* dataDirectory) {
    std::ostringstream out;
    std::ostringstream err;
    DumpEventsCommand(std::filesystem::path(dataDirectory), out, err);
    const std::string text = out.str() + err.str();
    auto* result = static_cast<char*>(std::malloc(text.size() + 1));
    if (result != nullptr) {
        std::memcpy(result, text.c_str(), text.size() + 1);
    }
    return result;
}

} // extern "C"
