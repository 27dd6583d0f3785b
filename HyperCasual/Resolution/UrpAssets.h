#pragma once

#include "Engine/Render/RenderPipelineAsset.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Resources;
}

namespace Velkor::HyperCasual {

// The game's candidate render-pipeline settings assets, by resource path: shadow maps of 1024, 2048
// and 4096 texels.
inline constexpr std::array<std::string_view, 3> kDefaultUrpAssetPaths{"Render/Low", "Render/Medium",
                                                                       "Render/High"};

// Lets content name render-pipeline settings assets by resource path (a .json record of the asset's
// fields), as the resolution settings' `urpAssets` do. Call before reading such content.
void RegisterUrpAssetLoader(Engine::Resources& resources);

// Loads the assets at `paths`, in order. Throws std::runtime_error naming a path with no asset.
std::vector<std::shared_ptr<const Engine::RenderPipelineAsset>>
LoadUrpAssets(Engine::Resources& resources, std::span<const std::string_view> paths = kDefaultUrpAssetPaths);

} // namespace Velkor::HyperCasual
