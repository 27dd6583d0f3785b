#pragma once

#include "HyperCasual/Resolution/AdaptiveResolution.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class Scene;
}

namespace Velkor::HyperCasual {

// The system service's side of the adaptive resolution: the configuration stored in the save record
// applied at start, then the level and frame notices passed on. When nothing can be applied (no
// candidate assets, no screen) the run keeps the renderer's settings and makes no decisions.
class StoredResolution {
public:
    // Applies the stored configuration; an error is logged and leaves the resolution off.
    void Apply(Engine::Scene& scene, const ResolutionSettings& settings, SaveData& saveData,
               std::function<void()> save);
    // None before Apply, or when the stored resolution could not be applied.
    AdaptiveResolution* adaptive() const { return resolution_.get(); }

    // A finished level that lasted long enough measured the frame rate: the resolution may move.
    void OnLevelStart(float levelTime, std::int32_t levelFrames);
    void OnPlayFrame(float levelTime, std::int32_t levelFrames, float dt);
    void SetOpaqueTexture(bool enabled);
    void SetShadowDistanceOverride(float value);
    void ClearShadowDistanceOverride();

private:
    std::unique_ptr<AdaptiveResolution> resolution_;
};

} // namespace Velkor::HyperCasual
