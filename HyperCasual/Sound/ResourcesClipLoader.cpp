#include "HyperCasual/Sound/ResourcesClipLoader.h"

#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Audio/AudioClip.h"

namespace Velkor::HyperCasual {
namespace {

class ResourcesClipRequest final : public ClipRequest {
public:
    ResourcesClipRequest(Engine::Resources& owner, const std::string& resourcePath)
        : resources_(&owner), request_(owner.LoadAsync<Engine::AudioClip>(resourcePath)) {}

    bool isDone() override {
        if (!finished_ && request_.isDone()) {
            finished_ = true;
            try {
                asset_ = request_.asset();
            } catch (const Engine::ContentFileError&) {
                // A broken file: the resources have logged why; for the cache there is no clip.
            }
        }
        return finished_;
    }
    bool hasAsset() const override { return asset_ != nullptr; }
    // Clips do not change once loaded; sources take them as shared, non-const handles.
    std::shared_ptr<Engine::AudioClip> audioClip() const override {
        return std::const_pointer_cast<Engine::AudioClip>(asset_);
    }
    std::string assetTypeName() const override { return "AudioClip"; }
    void UnloadAsset() override { resources_->Unload(asset_); }

private:
    Engine::Resources* resources_;
    Engine::ResourceRequest<Engine::AudioClip> request_;
    std::shared_ptr<const Engine::AudioClip> asset_;
    bool finished_ = false;
};

} // namespace

ClipLoader ResourcesClipLoader::For(Engine::Resources& resources) {
    return [&resources](const std::string& resourcePath) -> std::unique_ptr<ClipRequest> {
        return std::make_unique<ResourcesClipRequest>(resources, resourcePath);
    };
}

} // namespace Velkor::HyperCasual
