/*
 * Checks that the render pipeline assets load from the real content folder, and that a settings
 * file can refer to them by path. The first test uses the built-in candidate list and a list with
 * an unknown name; the second adds a fixture folder as another content root and loads settings
 * through the registered asset loader.
 */
#include "Engine/Assets/Resources.h"
#include "HyperCasual/Resolution/ResolutionSettings.h"
#include "HyperCasual/Resolution/UrpAssets.h"

#include <gtest/gtest.h>

using namespace Velkor::HyperCasual;

namespace {
const std::filesystem::path kContent = std::filesystem::path(TARNWICK_SOURCE_DIR) / "Content";
const std::filesystem::path kFixtures =
    std::filesystem::path(TARNWICK_SOURCE_DIR) / "Tests/HyperCasual/Resolution/Fixtures";
} // namespace

TEST(UrpAssets, TheGameShipsThreeCandidatesWithDifferentShadowMaps) {
    Engine::Resources resources(kContent);
    const auto assets = LoadUrpAssets(resources);
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0]->mainLightShadowmapResolution, 1024);
    EXPECT_EQ(assets[1]->mainLightShadowmapResolution, 2048);
    EXPECT_EQ(assets[2]->mainLightShadowmapResolution, 4096);

    const std::string_view missing[] = {"Render/Ultra"};
    // One name that cannot be found makes the whole load throw, instead of returning a shorter
    // list.
    EXPECT_THROW(LoadUrpAssets(resources, missing), std::runtime_error);
}

TEST(UrpAssets, SettingsInContentNameTheirAssetsByPath) {
    Engine::Resources resources(kContent);
    resources.AddContentRoot(kFixtures);
    // Registered before the settings are loaded, because their asset paths are resolved during
    // that load.
    RegisterUrpAssetLoader(resources);
    const auto settings = resources.LoadData<ResolutionSettings>("ResolutionSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->urpAssets.size(), 2u);
    // Compares pointers, not contents: the settings must share the very instance that a direct
    // load returns.
    EXPECT_EQ(settings->urpAssets[0], resources.Load<Engine::RenderPipelineAsset>("Render/High"));
    EXPECT_EQ(settings->urpAssets[1]->mainLightShadowmapResolution, 1024);
    EXPECT_EQ(settings->minVmin, 360);
    EXPECT_TRUE(settings->shadowCascadeEnabled);
    EXPECT_EQ(settings->defaultUrpDpi, 250.0f) << "omitted fields keep their defaults";
}
