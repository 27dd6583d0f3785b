/*
 * Passes two requests to the page's script in a browser build: writing storage back, and fetching
 * a warning about it. Elsewhere the first does nothing and the second returns none.
 */
#include "Engine/Storage/PersistentSync.h"

#if defined(__EMSCRIPTEN__)
#include <cstdlib>
#include <emscripten/emscripten.h>

namespace {

// The page script (tarnwick-page.js) mounts the data directory and defines these.
EM_JS(void, PageRequestStorageSync, (), {
    if (Module.requestStorageSync) {
        Module.requestStorageSync();
    }
});

// The returned text is allocated with _malloc, so the caller must free it; 0 arrives there as a
// null pointer.
EM_JS(char*, PageStorageWarning, (), {
    const warning = Module.storageWarning;
    if (!warning) {
        return 0;
    }
    const size = lengthBytesUTF8(warning) + 1;
    const text = _malloc(size);
    stringToUTF8(warning, text, size);
    return text;
});

} // namespace
#endif

namespace Engine {

void RequestPersistentSync() {
#if defined(__EMSCRIPTEN__)
    PageRequestStorageSync();
#endif
}

std::optional<std::string> PersistentStorageWarning() {
#if defined(__EMSCRIPTEN__)
    char* text = PageStorageWarning();
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string warning(text);
    std::free(text);
    return warning;
#else
    return std::nullopt;
#endif
}

} // namespace Engine
