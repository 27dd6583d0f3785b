/*
 * Steers render resolution by feedback: an average frame time becomes a measurement, the decision
 * code turns that into a chosen configuration, and the result is applied to the screen and to one
 * working copy of a pipeline asset. The save record is the shared state, holding both the
 * configuration in use and the figures from the last decision that the next one compares against.
 * ApplyResolution is the one place that pushes a whole configuration out, and it returns the dpi
 * actually obtained, which its callers here store in place of the requested one. The shadow
 * distance can also be changed alone, on the current asset.
 */
#include "HyperCasual/Resolution/AdaptiveResolution.h"

#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/RenderPipeline.h"
#include "HyperCasual/Resolution/ResolutionDecision.h"
#include "HyperCasual/Resolution/ResolutionScore.h"
#include "HyperCasual/Resolution/ResolutionSteps.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace Velkor::HyperCasual {

namespace {
// Spelled out because fmt would print a bool in lower case.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
} // namespace

AdaptiveResolution::AdaptiveResolution(ResolutionSettings settings, PhysicalScreen physical,
                                       Engine::Screen& screen, Engine::RenderPipeline& pipeline,
                                       SaveData& saveData, std::function<void()> save, Engine::Log& log,
                                       Engine::Random& random)
    : settings_(std::move(settings)), physical_(physical), screen_(screen), pipeline_(pipeline),
      saveData_(saveData), save_(std::move(save)), log_(log), random_(random) {
    // Null entries are skipped, and both vectors grow together, so one index addresses a working
    // copy and its authored sample count. ApplyResolution relies on that pairing.
    for (const auto& asset : settings_.urpAssets) {
        if (asset) {
            assets_.push_back(std::make_shared<Engine::RenderPipelineAsset>(*asset));
            authoredMsaa_.push_back(SupportedMsaa(asset->msaaSampleCount));
        }
    }
}

std::unique_ptr<AdaptiveResolution> AdaptiveResolution::Create(Engine::Scene& scene,
                                                               ResolutionSettings settings,
                                                               SaveData& saveData,
                                                               std::function<void()> save) {
    auto* screen = scene.FindService<Engine::Screen>();
    if (screen == nullptr) {
        throw std::logic_error("the adaptive resolution needs the scene's Screen");
    }
    auto* pipeline = scene.FindService<Engine::RenderPipeline>();
    if (pipeline == nullptr) {
        pipeline = &scene.AddService(std::make_unique<Engine::RenderPipeline>());
    }
    const Engine::DeviceProfile& device = screen->device();
    const PhysicalScreen physical{device.screen.width, device.screen.height, device.dpi};
    return std::make_unique<AdaptiveResolution>(std::move(settings), physical, *screen, *pipeline, saveData,
                                                std::move(save), scene.log(), scene.random());
}

ResolutionConfig AdaptiveResolution::Stored() const {
    return {saveData_.urpDpi, saveData_.msaa, saveData_.shadowCascadeEnabled};
}

void AdaptiveResolution::ApplyStoredResolution() {
    // Only the dpi is written back. The sample count may be raised for the chosen asset while it
    // is applied, but the record keeps the count that was asked for.
    const float dpi = ApplyResolution(saveData_.urpDpi, saveData_.msaa, saveData_.shadowCascadeEnabled);
    if (dpi != saveData_.urpDpi) {
        saveData_.urpDpi = dpi;
        save_();
    }
}

void AdaptiveResolution::OnLevelStart(float levelTime, std::int32_t levelFrames) {
    if (levelTime >= settings_.resolutionUpdateTimeThreshold && levelFrames > 0) {
        // Average frame time in milliseconds: 30 s over 1500 frames gives 30 * 1000 / 1500 = 20
        // ms.
        TryChangeResolution(static_cast<double>(levelTime) * 1000.0 / levelFrames, false);
    }
}

void AdaptiveResolution::OnPlayFrame(float levelTime, std::int32_t levelFrames, float dt) {
    const float threshold = settings_.resolutionUpdateTimeThreshold;
    // True in one frame per level as long as the caller adds dt afterwards: with a threshold of
    // 10, a level time of 9.99 and a dt of 0.02 it holds, and in the next frame 10.01 < 10 fails.
    // The current frame is not part of the average.
    if (levelTime < threshold && threshold <= levelTime + dt && levelFrames > 0) {
        TryChangeResolution(static_cast<double>(levelTime) * 1000.0 / levelFrames, true);
    }
}

void AdaptiveResolution::SetOpaqueTexture(bool enabled) {
    pipeline_.currentAsset()->supportsCameraOpaqueTexture = enabled;
}

float AdaptiveResolution::ShadowDistance(bool cascaded) const {
    // Zero and negative overrides both fall back to the settings' distance for the given cascade
    // state.
    return shadowDistanceOverride_ > 0.0f ? shadowDistanceOverride_ : settings_.GetShadowDistance(cascaded);
}

float AdaptiveResolution::ApplyResolution(float dpi, std::int32_t msaa, bool shadowCascadeEnabled) {
    const RenderScale scale = ComputeRenderScale(physical_, settings_.minVmin, dpi);
    std::vector<std::int32_t> shadowmapResolutions;
    for (const auto& asset : assets_) {
        shadowmapResolutions.push_back(asset->mainLightShadowmapResolution);
    }
    const RenderSize size = ComputeRenderSize(physical_, scale.scale);
    // The shadow map fits the picture as drawn: smaller than the target in a window that shows it so.
    const Engine::PixelSize window = screen_.windowSize();
    // Choosing comes before the first write to an asset, the screen or the pipeline, so a throw
    // here leaves them all as they were.
    const AssetChoice choice =
        ChooseAsset(shadowmapResolutions, DrawnVmax(scale.vmax(), size, window.width, window.height));
    // The floor comes from authoredMsaa_ and not from the working copy, whose count is overwritten
    // just below. Taking it from there would make every raise permanent: after one run at 4, a
    // later request for 1 could not get back down.
    msaa = std::max(SupportedMsaa(msaa), authoredMsaa_[choice.index]);

    Engine::RenderPipelineAsset& asset = *assets_[choice.index];
    asset.msaaSampleCount = msaa;
    asset.shadowCascadeCount = shadowCascadeEnabled ? 2 : 1;
    asset.shadowDistance = ShadowDistance(shadowCascadeEnabled);

    log_.Info(fmt::format(
        "SetReso: {}x{} physicalDpi={} settingDpi={} {}x{} scale={} shadow={} msaa={} index={} "
        "cascadeS={}",
        size.width, size.height, physical_.physicalDpi, dpi, static_cast<float>(physical_.physicalWidth),
        static_cast<float>(physical_.physicalHeight), scale.scale, asset.mainLightShadowmapResolution, msaa,
        choice.reportedIndex, TrueFalse(shadowCascadeEnabled)));
    screen_.SetResolution(size.width, size.height);
    // The reduction is already in the size handed to SetResolution, so any other factor here would
    // scale the picture a second time.
    asset.renderScale = 1.0f;
    pipeline_.SetCurrentAsset(assets_[choice.index]);
    // The dpi follows from the scale used, not from the argument: a physical dpi of 400 at scale
    // 0.5 returns 200.
    return physical_.physicalDpi * scale.scale;
}

void AdaptiveResolution::TryChangeResolution(double avgFrameTime, bool downOnly) {
    // Also no decision without a measurement that means anything: no frames counted (0 / 0) or none
    // at all (a time over zero frames), or a display that reports no refresh rate.
    if (!(avgFrameTime > 0.0) || !std::isfinite(avgFrameTime)) {
        return;
    }
    const auto maxFps = static_cast<float>(screen_.refreshRate().value());
    // Written as a negation so that NaN is rejected along with zero and negative rates.
    if (!(maxFps > 0.0f)) {
        return;
    }
    const ResolutionConfig current = Stored();
    // A value of zero or less counts as no earlier decision. The refresh rate and the dpi in use
    // then stand in for the missing history.
    if (saveData_.prevFps <= 0.0f) {
        saveData_.prevFps = maxFps;
    }
    if (saveData_.prevUrpDpi <= 0.0f) {
        saveData_.prevUrpDpi = current.dpi;
    }
    ResolutionMeasurement measured;
    measured.current = current;
    // Milliseconds back to a rate: 20 ms gives 50 fps.
    measured.fps = static_cast<float>(1000.0 / avgFrameTime);
    measured.maxFps = maxFps;
    measured.physicalDpi = physical_.physicalDpi;
    measured.previous = {saveData_.prevUrpDpi, saveData_.prevMsaa, saveData_.prevShadowCascadeEnabled};
    measured.prevFps = saveData_.prevFps;
    measured.dFpsPerReso = saveData_.dFpsPerReso;
    measured.downOnly = downOnly;

    const ResolutionDecision decision = DecideResolution(settings_, measured);
    saveData_.dFpsPerReso = decision.dFpsPerReso;
    const ResolutionConfig chosen = decision.Choose(random_.value());

    // Overwritten only after the decision has read the old values, and before TryApplyResolution,
    // so that its save includes them. They describe the configuration the fps was measured under,
    // not the one just chosen. If the configuration stays the same, nothing is saved here and they
    // remain in the in-memory record.
    saveData_.prevFps = measured.fps;
    saveData_.prevUrpDpi = current.dpi;
    saveData_.prevMsaa = current.msaa;
    saveData_.prevShadowCascadeEnabled = current.shadowCascadeEnabled;
    TryApplyResolution(chosen.dpi, chosen.msaa, chosen.shadowCascadeEnabled, measured.fps);
}

void AdaptiveResolution::TryApplyResolution(float newDpi, std::int32_t newMsaa, bool newShadowCascadeEnabled,
                                            float fps) {
    if (newMsaa == saveData_.msaa && newShadowCascadeEnabled == saveData_.shadowCascadeEnabled) {
        // A step down below the smallest render target obtains the dpi already in use (up to float
        // noise): nothing would change but the log and a save.
        const float stored = saveData_.urpDpi;
        // The tolerance is relative: for a stored dpi of 200 it is 0.002.
        if (newDpi == stored ||
            std::abs(ObtainedDpi(physical_, settings_.minVmin, newDpi) - stored) <= stored * 1e-5f) {
            return;
        }
    }
    // Kept for the log, since the next line replaces it. The sample count and cascade flag are
    // stored after the log line for the same reason.
    const float oldDpi = saveData_.urpDpi;
    saveData_.urpDpi = ApplyResolution(newDpi, newMsaa, newShadowCascadeEnabled);
    log_.Info(fmt::format("TryApplyResolution: fps={:.2f} dpi: {} -> {} aa: {} -> {} shadow: {} -> {}", fps,
                          oldDpi, saveData_.urpDpi, saveData_.msaa, newMsaa,
                          TrueFalse(saveData_.shadowCascadeEnabled), TrueFalse(newShadowCascadeEnabled)));
    saveData_.msaa = newMsaa;
    saveData_.shadowCascadeEnabled = newShadowCascadeEnabled;
    save_();
}

void AdaptiveResolution::UpResolution(float& dpi, std::int32_t& msaa, bool& shadowCascadeEnabled) const {
    ResolutionConfig config{dpi, msaa, shadowCascadeEnabled};
    // The namespace is needed: inside this class the bare name finds the member, not the free
    // function. The step works on a local copy, which is then written back to the caller's
    // variables.
    HyperCasual::UpResolution(config, physical_.physicalDpi, settings_.shadowCascadeEnabled);
    dpi = config.dpi;
    msaa = config.msaa;
    shadowCascadeEnabled = config.shadowCascadeEnabled;
}

void AdaptiveResolution::DownResolution(float& dpi, std::int32_t& msaa, bool& shadowCascadeEnabled) const {
    ResolutionConfig config{dpi, msaa, shadowCascadeEnabled};
    HyperCasual::DownResolution(config);
    dpi = config.dpi;
    msaa = config.msaa;
    shadowCascadeEnabled = config.shadowCascadeEnabled;
}

float AdaptiveResolution::CalcDpiScore(float dpi, std::int32_t msaa, bool shadowCascaded) const {
    return HyperCasual::CalcDpiScore(settings_, dpi, msaa, shadowCascaded);
}

float AdaptiveResolution::CalcResoScore(float fps, float dpi, std::int32_t msaa, bool shadowCascaded,
                                        float maxFps) const {
    return HyperCasual::CalcResoScore(settings_, physical_.physicalDpi, fps, dpi, msaa, shadowCascaded,
                                      maxFps);
}

void AdaptiveResolution::SetShadowDistanceOverride(float value) {
    shadowDistanceOverride_ = value;
    // Takes effect at once on the current asset. Other candidates get their distance when
    // ApplyResolution selects them.
    UpdateShadowDistance();
}

void AdaptiveResolution::ClearShadowDistanceOverride() {
    shadowDistanceOverride_ = 0.0f;
    UpdateShadowDistance();
}

void AdaptiveResolution::UpdateShadowDistance() {
    const std::shared_ptr<Engine::RenderPipelineAsset> current = pipeline_.currentAsset();
    // Needs a current asset to be set. The cascade flag comes from the record, so it matches the
    // last stored configuration.
    current->shadowDistance = ShadowDistance(saveData_.shadowCascadeEnabled);
    pipeline_.SetCurrentAsset(current);
}

} // namespace Velkor::HyperCasual
