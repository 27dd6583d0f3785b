#include "HyperCasual/Sound/ResourcesClipLoader.h"

#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Audio/AudioClip.h"

namespace Velkor::HyperCasual {
namespace {

class ResourcesClipRequest final : public ClipRequest {
public:
    ResourcesClipRequest(Engine::Resources& owner, const std::string& resourcePath)
        : resources(&owner), request(owner.LoadAsync<Engine::AudioClip>(resourcePath)) {}

    bool isDone() override {
        if (!finished && request.isDone()) {
            finished = true;
            try {
                asset = request.asset();
            } catch (const Engine::ContentFileError&) {
                // A broken file: the resources have logged why; for the cache there is no clip.
            }
        }
        return finished;
    }
    bool hasAsset() const override { return asset != nullptr; }
    // Clips do not change once loaded; sources take them as shared, non-const handles.
    std::shared_ptr<Engine::AudioClip> audioClip() const override {
        return std::const_pointer_cast<Engine::AudioClip>(asset);
    }
    std::string assetTypeName() const override { return "AudioClip"; }
    void UnloadAsset() override { resources->Unload(asset); }

private:
    Engine::Resources* resources;
    Engine::ResourceRequest<Engine::AudioClip> request;
    std::shared_ptr<const Engine::AudioClip> asset;
    bool finished = false;
};

} // namespace

ClipLoader ResourcesClipLoader::For(Engine::Resources& resources) {
    return [&resources](const std::string& resourcePath) -> std::unique_ptr<ClipRequest> {
        return std::make_unique<ResourcesClipRequest>(resources, resourcePath);
    };
}

} // namespace Velkor::HyperCasual
