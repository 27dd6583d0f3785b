#pragma once

#include "Engine/Render/Gl/GlApi.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Linked programs kept between runs as the driver's own binaries, so that a start links from a
// file instead of compiling GLSL. The first compile of a run is the dear one: Mesa's software
// driver builds its GLSL compiler's built-ins then (about 7 ms and 10 MiB that stay in the heap).
//
// A binary is filed under the program's sources and the driver's vendor, renderer and version; the
// whole of that key is kept in the file and compared on reading, so neither a name collision nor a
// driver update can hand back the wrong program. A file the driver refuses (damaged, or from a
// build it no longer accepts) is ignored, and the program compiles and replaces it.
class GlProgramCache {
public:
    // A cache that is off: every program compiles.
    GlProgramCache() = default;
    // Binaries in `directory` (created at the first store). Needs a current context; stays off when
    // the context has no program binary format (WebGL 2 never does).
    explicit GlProgramCache(std::filesystem::path directory);

    bool enabled() const { return enabled_; }

    // What identifies the program made from these complete shader sources on this driver.
    std::string KeyOf(std::string_view vertexSource, std::string_view fragmentSource) const;
    // Links `program` from the binary stored under `key`; false when there is none or the driver
    // refuses it (the program is then as glCreateProgram left it, apart from a failed link status).
    bool Load(GLuint program, std::string_view key) const;
    // Stores the binary of the linked `program` under `key`. Failing to write only loses the cache.
    void Store(GLuint program, std::string_view key) const;

    // Call before linking a program that will be stored: some drivers keep no binary otherwise.
    void PrepareForStore(GLuint program) const;

private:
    std::filesystem::path FileOf(std::string_view key) const;

    std::filesystem::path directory_;
    std::string driver_;
    bool enabled_ = false;
};

} // namespace Engine
