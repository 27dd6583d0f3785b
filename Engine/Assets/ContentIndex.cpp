#include "Engine/Assets/ContentIndex.h"

#include <algorithm>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace Engine {
namespace {

#if defined(__EMSCRIPTEN__)
// The page's file system lives in JavaScript, and a C library walk of it pays for emulated system
// calls on every entry (about 50 µs each). Walking it there costs a fraction: the files under `root`,
// one a line, relative to it. The text waits in the module until `TakeListing` copies it out.
// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(int, ListRegularFiles, (const char* root), {
    const found = [];
    const walk = (folder, prefix) => {
        let names;
        try {
            names = FS.readdir(folder);
        } catch (error) {
            return;
        }
        for (const name of names) {
            if (name === "." || name === "..") {
                continue;
            }
            let mode;
            try {
                mode = FS.stat(folder + "/" + name).mode; // through links, as a stat of the path
            } catch (error) {
                continue;
            }
            if (FS.isDir(mode)) {
                walk(folder + "/" + name, prefix + name + "/");
            } else if (FS.isFile(mode)) {
                found.push(prefix + name);
            }
        }
    };
    walk(UTF8ToString(root), "");
    Module.tarnwickListing = found.join("\n");
    return lengthBytesUTF8(Module.tarnwickListing);
});

EM_JS(void, TakeListing, (char* into, int size), {
    stringToUTF8(Module.tarnwickListing, into, size + 1);
    delete Module.tarnwickListing;
});
// clang-format on
#endif

} // namespace

ContentIndex::ContentIndex(const std::filesystem::path& root) {
#if defined(__EMSCRIPTEN__)
    std::string listing(static_cast<std::size_t>(ListRegularFiles(root.c_str())), '\0');
    TakeListing(listing.data(), static_cast<int>(listing.size()));
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        files_.emplace(listing, start, end - start);
        start = end + 1;
    }
#else
    std::error_code error;
    // Symbolic links to files count as the files they name, as a stat of the path would see them;
    // a folder that cannot be read is skipped rather than ending the listing.
    std::filesystem::recursive_directory_iterator entries(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        std::error_code kindError;
        if (entries->is_regular_file(kindError)) {
            files_.insert(entries->path().lexically_relative(root).generic_string());
        }
    }
#endif
}

bool ContentIndex::Contains(const std::string& relativePath) const {
    return files_.find(relativePath) != files_.end();
}

} // namespace Engine
