/*
 * Checks how the data, persistent and streaming asset paths are chosen from overrides, environment
 * variables, the program's folder and a list of content roots. The environment is replaced by a
 * lookup into a map, so the results do not depend on the machine's own variables. Two tests work
 * on real folders under the temporary directory and remove them before and after.
 */
#include "Engine/Platform/AppDirectories.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Engine {
namespace {

const AppIdentity app{.productName = "Tarnwick",
                      .folder = "tarnwick",
                      .contentRoots = {std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content"}};

EnvironmentLookup FakeEnvironment(std::map<std::string, std::string, std::less<>> variables) {
    // The map is moved into the returned function, which can therefore outlive this call. A name
    // that is not in the map gives nullopt, while one set to an empty text gives an empty string,
    // so both cases can be tested.
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(AppDirectories, DataFollowsXdgThenHome) {
    auto dirs = ResolveAppDirectories(
        {}, FakeEnvironment({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}), {}, app);
    EXPECT_EQ(dirs.dataPath, "/x/data/tarnwick");
    EXPECT_EQ(dirs.persistentDataPath, "/x/data/tarnwick/persistent");
    // An empty XDG_DATA_HOME counts as unset, so the path falls back to .local/share under HOME.
    dirs = ResolveAppDirectories({}, FakeEnvironment({{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}), {}, app);
    EXPECT_EQ(dirs.dataPath, "/home/u/.local/share/tarnwick");
}

TEST(AppDirectories, OverridesWin) {
    AppDirectoryOverrides overrides;
    overrides.dataPath = "/tmp/run";
    overrides.streamingAssetsPath = "/opt/content";
    auto dirs = ResolveAppDirectories(overrides, FakeEnvironment({{"XDG_DATA_HOME", "/x"}}), {}, app);
    EXPECT_EQ(dirs.dataPath, "/tmp/run");
    // With only the data path overridden, the persistent path still follows from it.
    EXPECT_EQ(dirs.persistentDataPath, "/tmp/run/persistent");
    EXPECT_EQ(dirs.streamingAssetsPath, "/opt/content");
    overrides.persistentDataPath = "/tmp/saves";
    EXPECT_EQ(ResolveAppDirectories(overrides, FakeEnvironment({}), {}, app).persistentDataPath,
              "/tmp/saves");
}

TEST(AppDirectories, StreamingAssetsPreferAnInstalledCopyOverTheSourceTree) {
    const auto root = std::filesystem::temp_directory_path() / "tarnwick-appdirs-test";
    std::filesystem::remove_all(root);
    const auto bin = root / "bin";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(ResolveAppDirectories({}, FakeEnvironment({}), bin, app).streamingAssetsPath,
              std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content");
    // The installed copy is looked for in share beside the bin folder; before it exists, the
    // content root in the source tree is used.
    std::filesystem::create_directories(root / "share" / "tarnwick" / "Content");
    EXPECT_EQ(ResolveAppDirectories({}, FakeEnvironment({}), bin, app).streamingAssetsPath,
              root / "share" / "tarnwick" / "Content");
    std::filesystem::remove_all(root);
}

TEST(AppDirectories, CreatesTheWritableDirectoriesAndHandsThemToTheApplication) {
    const auto root = std::filesystem::temp_directory_path() / "tarnwick-appdirs-create";
    std::filesystem::remove_all(root);
    AppDirectoryOverrides overrides;
    overrides.dataPath = root / "data";
    const auto dirs = ResolveAppDirectories(overrides, FakeEnvironment({}), {}, app);
    ASSERT_TRUE(CreateWritableDirectories(dirs));
    EXPECT_TRUE(std::filesystem::is_directory(dirs.persistentDataPath));
    Application application;
    ApplyAppDirectories(dirs, application);
    EXPECT_EQ(application.persistentDataPath(), dirs.persistentDataPath);
    EXPECT_EQ(application.streamingAssetsPath(), dirs.streamingAssetsPath);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Engine
