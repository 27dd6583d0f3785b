/*
 * Loads render-pipeline settings assets by path, registering their loader with the resources
 * first.
 */
#include "HyperCasual/Resolution/UrpAssets.h"

#include "Engine/Assets/Resources.h"

#include <stdexcept>
#include <string>

namespace Velkor::HyperCasual {

void RegisterUrpAssetLoader(Engine::Resources& resources) {
    resources.AddDataLoader<Engine::RenderPipelineAsset>();
}

std::vector<std::shared_ptr<const Engine::RenderPipelineAsset>>
LoadUrpAssets(Engine::Resources& resources, std::span<const std::string_view> paths) {
    RegisterUrpAssetLoader(resources);
    std::vector<std::shared_ptr<const Engine::RenderPipelineAsset>> assets;
    for (const std::string_view path : paths) {
        auto asset = resources.Load<Engine::RenderPipelineAsset>(path);
        // One missing asset fails the whole load, so a returned list has an entry for each path
        // and its indexes match those of paths.
        if (asset == nullptr) {
            throw std::runtime_error("no render pipeline settings asset \"" + std::string(path) + "\"");
        }
        assets.push_back(std::move(asset));
    }
    return assets;
}

} // namespace Velkor::HyperCasual
