/*
 * Draws one fixed scene with a fresh GlRenderer each time and compares both the pixels and the
 * program files left on disk. Each new renderer stands for a new program start, so only the cache
 * directory can carry linked programs from one draw to the next. Pictures are compared byte for
 * byte with one drawn without a cache, and inodes tell whether a file was kept or replaced.
 */
#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderPipeline.h"
#include "RenderTestScene.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The cache's files by their inode: a file written again is renamed into place, so it gets a new
// one (file times are too coarse to tell).
using Files = std::map<fs::path, ino_t>;

// The result is a snapshot, so two calls around a draw can be compared. A replacement is created
// while the old file still exists, so the same path must get a different inode, though another
// path may later reuse the freed one.
Files CachedFiles(const fs::path& directory) {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        struct stat status {};
        EXPECT_EQ(::stat(entry.path().c_str(), &status), 0);
        files[entry.path()] = status.st_ino;
    }
    return files;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating rewrites the file in place and keeps its inode, unlike the cache's own rename. The
// temporary stream closes at the end of the statement, so the bytes are on file before the next
// read.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every program the renderer has (surfaces, shadows, sky, overlay) drawn once: the shadow scene
// under a sky with fog, and a glyph quad.
class GlProgramCacheTest : public ::testing::TestWithParam<TestSupport::OffscreenGlContext::Api> {
protected:
    void SetUp() override { ASSERT_TRUE(context_.ok()) << context_.error(); }

    FramePixels Draw(const std::optional<fs::path>& cacheDirectory) {
        GlRenderer renderer(cacheDirectory);
        Scene scene;
        auto asset = std::make_shared<RenderPipelineAsset>();
        asset->shadowDistance = 50.0f;
        scene.AddService(std::make_unique<RenderPipeline>(asset));
        RenderTest::ShadowScene shadowScene(scene);
        scene.CreateGameObject("Environment").AddComponent<Environment>().SetView(EnvironmentView{});
        auto glyphs =
            std::make_shared<Texture2D>(1, 1, TextureFormat::Alpha8, std::vector<std::uint8_t>{255});
        renderer.overlay().AddRect({{0, 0}, {8, 8}}, Color(0, 1, 0, 1), glyphs);
        renderer.RenderFrame(scene, {96, 96});
        // A GL error raised anywhere in the frame stays recorded until it is asked for, so one
        // check here covers the whole draw.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return renderer.ReadPixels();
    }

    TestSupport::OffscreenGlContext context_{GetParam()};
    TestSupport::TempDirectory directory_{"program-cache"};
};

TEST_P(GlProgramCacheTest, ALaterStartLinksFromTheStoredBinariesAndDrawsTheSame) {
    const FramePixels compiled = Draw(std::nullopt);
    const fs::path cache = directory_.path() / "ProgramCache";

    EXPECT_EQ(Draw(cache).rgba, compiled.rgba);
    const Files stored = CachedFiles(cache);
    EXPECT_EQ(stored.size(), 3u) << "one file per program";

    EXPECT_EQ(Draw(cache).rgba, compiled.rgba);
    // Map equality compares paths and inodes together, so an added, missing or replaced file fails
    // alike.
    EXPECT_EQ(CachedFiles(cache), stored) << "every program came from its file: none was written again";
}

// A file that does not hold this program's binary is never linked from: the program compiles and
// its file is written again, loadable by the next start.
TEST_P(GlProgramCacheTest, ADamagedOrForeignFileIsCompiledOverAndReplaced) {
    const FramePixels compiled = Draw(std::nullopt);
    const fs::path good = directory_.path() / "good";
    Draw(good);
    // Each entry maps a good file's bytes to damaged ones, and its name doubles as the directory
    // name. The edits at fixed offsets need files longer than 40 bytes: replace throws when its
    // position lies past the end.
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damages = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"another header", [](std::string bytes) { return bytes.replace(0, 1, "X"); }},
        {"another key", [](std::string bytes) { return bytes.replace(40, 1, "#"); }},
        {"a damaged binary",
         [](std::string bytes) {
             // XOR with a non-zero value is sure to change the byte, and the file keeps its
             // length, so a size check alone would not notice.
             bytes[bytes.size() - 9] = static_cast<char>(bytes[bytes.size() - 9] ^ 0x5a);
             return bytes;
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        const fs::path cache = directory_.path() / name;
        // Without the recursive option this creates the directory and copies just the files
        // directly inside it, so each kind of damage starts from its own good set.
        fs::copy(good, cache);
        for (const auto& [file, inode] : CachedFiles(cache)) {
            Write(file, damage(Read(file)));
        }
        // Taken after the damage, so that any inode change seen below comes from the draw and not
        // from the copying.
        const Files damaged = CachedFiles(cache);

        EXPECT_EQ(Draw(cache).rgba, compiled.rgba);
        const Files rewritten = CachedFiles(cache);
        for (const auto& [file, inode] : damaged) {
            EXPECT_NE(rewritten.at(file), inode) << file;
        }
        // A further start must accept the replaced files: had it refused one, that file would have
        // been written again with a new inode.
        Draw(cache);
        EXPECT_EQ(CachedFiles(cache), rewritten);
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, GlProgramCacheTest,
                         ::testing::Values(TestSupport::OffscreenGlContext::Api::DesktopCore33,
                                           TestSupport::OffscreenGlContext::Api::Es30),
                         [](const auto& tested) {
                             return tested.param == TestSupport::OffscreenGlContext::Api::Es30 ? "Es30"
                                                                                               : "Core33";
                         });

} // namespace
} // namespace Engine
