#pragma once

#include "Engine/Render/RenderPipelineAsset.h"
#include "HyperCasual/Resolution/RenderTargetPlan.h"
#include "HyperCasual/Resolution/ResolutionConfig.h"
#include "HyperCasual/Resolution/ResolutionSettings.h"
#include "HyperCasual/Save/SaveData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Log;
class Random;
class RenderPipeline;
class Scene;
class Screen;
} // namespace Engine

namespace Velkor::HyperCasual {

// The system service's adaptive rendering resolution. It applies a configuration (dpi, sample count,
// two shadow cascades) to the screen's output resolution and to one of the candidate render-pipeline
// assets, and after a level has been played long enough it measures the frame rate and draws the next
// configuration: one step down, the same, or one step up, weighted strongly towards the best
// predicted score. The configuration in use lives in the save record, so the next start begins with
// it; the record's previous-decision fields remember the last measurement. A candidate's own sample
// count is the least it draws with: the larger assets, chosen for large render sizes, keep their
// anti-aliasing even while the stored configuration asks for none.
//
// The service drives it with three calls: ApplyStoredResolution once at start, OnLevelStart at every
// level start (before the level counters are reset), OnPlayFrame in every frame that counts as play
// (before the frame is added to the counters). Main thread only.
class AdaptiveResolution {
public:
    // `screen`, `pipeline`, `saveData`, `log` and `random` must outlive this. `saveData` is the
    // service's record (replaced in place on a reset); `save` writes it. The candidate assets are
    // copied: the copies are what gets edited and made current, the loaded content stays untouched.
    AdaptiveResolution(ResolutionSettings settings, PhysicalScreen physical, Engine::Screen& screen,
                       Engine::RenderPipeline& pipeline, SaveData& saveData, std::function<void()> save,
                       Engine::Log& log, Engine::Random& random);

    // The same on a scene: the physical screen is the device profile of the scene's Screen, read now,
    // and the scene's RenderPipeline is used (added if there is none yet). Throws std::logic_error
    // when the scene has no Screen.
    static std::unique_ptr<AdaptiveResolution> Create(Engine::Scene& scene, ResolutionSettings settings,
                                                      SaveData& saveData, std::function<void()> save);

    // --- the service's calls ---
    // At start: applies the stored configuration, and stores (and saves) the dpi obtained when it
    // differs from the stored one.
    void ApplyStoredResolution();
    // At a level start, with the finished level's counters: a decision that may go either way, when
    // the level lasted at least the threshold.
    void OnLevelStart(float levelTime, std::int32_t levelFrames);
    // In a frame of play, with the counters before this frame's `dt` is added: a down-only decision in
    // the frame in which the level's play time crosses the threshold.
    void OnPlayFrame(float levelTime, std::int32_t levelFrames, float dt);
    // Whether the renderer keeps a copy of the opaque colour, on the current asset (set at every level
    // start, so it holds for that level only).
    void SetOpaqueTexture(bool enabled);

    // --- the operations ---
    // Applies a configuration to the screen and the renderer; returns the dpi obtained. Throws
    // std::runtime_error, before changing anything, when there are no candidate assets.
    float ApplyResolution(float dpi, std::int32_t msaa, bool shadowCascadeEnabled);
    // One decision from an average frame time in milliseconds; none for a time that is not positive.
    void TryChangeResolution(double avgFrameTime, bool downOnly);
    // Applies and stores a configuration unless it is the one in use.
    void TryApplyResolution(float newDpi, std::int32_t newMsaa, bool newShadowCascadeEnabled, float fps);
    void UpResolution(float& dpi, std::int32_t& msaa, bool& shadowCascadeEnabled) const;
    void DownResolution(float& dpi, std::int32_t& msaa, bool& shadowCascadeEnabled) const;
    float CalcDpiScore(float dpi, std::int32_t msaa, bool shadowCascaded) const;
    float CalcResoScore(float fps, float dpi, std::int32_t msaa, bool shadowCascaded, float maxFps) const;
    // A shadow distance for the current scene instead of the settings' one; 0 clears it.
    void SetShadowDistanceOverride(float value);
    void ClearShadowDistanceOverride();

    float ScreenDpi() const { return saveData_.urpDpi; }
    std::int32_t MsaaSamples() const { return saveData_.msaa; }
    bool ShadowCascaded() const { return saveData_.shadowCascadeEnabled; }
    // The device renders at its full physical resolution.
    bool HasHighPerformance() const { return saveData_.urpDpi >= physical_.physicalDpi; }

    const ResolutionSettings& settings() const { return settings_; }
    const PhysicalScreen& physical() const { return physical_; }
    // The working copies of the candidate assets, in the settings' order.
    const std::vector<std::shared_ptr<Engine::RenderPipelineAsset>>& urpAssets() const { return assets_; }

private:
    ResolutionConfig Stored() const;
    void UpdateShadowDistance();
    float ShadowDistance(bool cascaded) const;

    ResolutionSettings settings_;
    PhysicalScreen physical_;
    Engine::Screen& screen_;
    Engine::RenderPipeline& pipeline_;
    SaveData& saveData_;
    std::function<void()> save_;
    Engine::Log& log_;
    Engine::Random& random_;
    std::vector<std::shared_ptr<Engine::RenderPipelineAsset>> assets_;
    // Each candidate's sample count as content has it (the working copies' counts are overwritten).
    std::vector<std::int32_t> authoredMsaa_;
    float shadowDistanceOverride_ = 0.0f;
};

} // namespace Velkor::HyperCasual
