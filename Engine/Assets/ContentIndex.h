#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

namespace Engine {

// The regular files under one content root, listed once, so that finding a file costs no file-system
// call. Meant for content that does not change while the program runs (the browser page's packed
// files), where every stat goes through emulated system calls and a miss builds a JavaScript error:
// tens of microseconds each, and a resource is looked for under every root and extension. A file
// added after the listing is not seen.
class ContentIndex {
public:
    // Lists `root` and every folder under it; a root that is missing or not a folder lists nothing.
    explicit ContentIndex(const std::filesystem::path& root);

    // Whether `relativePath` (forward slashes, relative to the root) names a regular file there.
    bool Contains(const std::string& relativePath) const;
    std::size_t size() const { return files_.size(); }

private:
    std::unordered_set<std::string> files_;
};

} // namespace Engine
