/*
 * Owns the adaptive resolution and shields its callers from a failed start. Apply creates it and
 * applies the stored configuration; the remaining methods forward to it and do nothing while
 * resolution_ is null, which holds before Apply and after a failed one.
 */
#include "HyperCasual/Resolution/StoredResolution.h"

#include "Engine/Core/Scene.h"

namespace Velkor::HyperCasual {

void StoredResolution::Apply(Engine::Scene& scene, const ResolutionSettings& settings, SaveData& saveData,
                             std::function<void()> save) {
    try {
        resolution_ = AdaptiveResolution::Create(scene, settings, saveData, std::move(save));
        resolution_->ApplyStoredResolution();
    } catch (const std::exception& error) {
        // If ApplyStoredResolution throws, resolution_ is already set; dropping it keeps a
        // half-applied object from receiving later notices.
        resolution_.reset();
        scene.log().Exception(error.what());
    }
}

void StoredResolution::OnLevelStart(float levelTime, std::int32_t levelFrames) {
    if (resolution_) {
        resolution_->OnLevelStart(levelTime, levelFrames);
    }
}

void StoredResolution::OnPlayFrame(float levelTime, std::int32_t levelFrames, float dt) {
    if (resolution_) {
        resolution_->OnPlayFrame(levelTime, levelFrames, dt);
    }
}

void StoredResolution::SetOpaqueTexture(bool enabled) {
    if (resolution_) {
        resolution_->SetOpaqueTexture(enabled);
    }
}

void StoredResolution::SetShadowDistanceOverride(float value) {
    if (resolution_) {
        resolution_->SetShadowDistanceOverride(value);
    }
}

void StoredResolution::ClearShadowDistanceOverride() {
    if (resolution_) {
        resolution_->ClearShadowDistanceOverride();
    }
}

} // namespace Velkor::HyperCasual
