// The system service's side of the adaptive resolution: the stored configuration applied at start,
// and the resolution's properties.
#include "Engine/Core/Scene.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"
#include "HyperCasual/Service/SystemService.h"

namespace Velkor::HyperCasual {

void SystemService::ApplyStoredResolution() {
    try {
        resolution_ = AdaptiveResolution::Create(scene(), resolutionSettings, saveData(), [this] { Save(); });
        resolution_->ApplyStoredResolution();
    } catch (const std::exception& error) {
        // Without candidate assets (or a screen) nothing can be applied: the run keeps the renderer's
        // settings and makes no resolution decisions.
        resolution_.reset();
        scene().log().Exception(error.what());
    }
}

float SystemService::ScreenDpi() const {
    return saveData().urpDpi;
}

std::int32_t SystemService::MsaaSamples() const {
    return saveData().msaa;
}

bool SystemService::ShadowCascaded() const {
    return saveData().shadowCascadeEnabled;
}

bool SystemService::HasHighPerformance() const {
    return saveData().urpDpi >= physicalDpi_;
}

void SystemService::SetShadowDistanceOverride(float value) {
    if (resolution_) {
        resolution_->SetShadowDistanceOverride(value);
    }
}

void SystemService::ClearShadowDistanceOverride() {
    if (resolution_) {
        resolution_->ClearShadowDistanceOverride();
    }
}

} // namespace Velkor::HyperCasual
