/*
 * Wires the adaptive resolution to a screen, a pipeline, a save record and a seeded random source,
 * so that a test can drive it without a device. Tests act through the resolution member and read
 * the outcome from the screen, the pipeline, the save record, the save count and the captured log
 * lines.
 */
#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/RenderPipeline.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"

#include <memory>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace ResolutionTest {

inline std::shared_ptr<const Engine::RenderPipelineAsset> Asset(std::string name, std::int32_t shadowmap) {
    auto asset = std::make_shared<Engine::RenderPipelineAsset>();
    asset->name = std::move(name);
    asset->mainLightShadowmapResolution = shadowmap;
    return asset;
}

inline Velkor::HyperCasual::ResolutionSettings ThreeAssets() {
    Velkor::HyperCasual::ResolutionSettings settings;
    settings.urpAssets = {Asset("Low", 1024), Asset("Medium", 2048), Asset("High", 4096)};
    return settings;
}

// The adaptive resolution over a real screen, pipeline and save record, for a phone of the given
// size; it remembers every info line logged and counts the saves.
struct ResolutionRig {
    // Members are built in declaration order, not in the order written here: saveData reads
    // settings.defaultUrpDpi before resolution moves the settings away. The lambdas hold this, so
    // a rig must stay where it was built.
    explicit ResolutionRig(Velkor::HyperCasual::ResolutionSettings settings = ThreeAssets(),
                           Engine::DeviceProfile device = {{1080, 2400}, 400.0f}, std::uint32_t seed = 1)
        : screen(device), random(seed), saveData(settings.defaultUrpDpi, false),
          resolution(
              std::move(settings), {device.screen.width, device.screen.height, device.dpi}, screen, pipeline,
              saveData, [this] { ++saves; }, log, random) {
        // The listener is added after resolution is built, so messages logged during its
        // construction are not in lines.
        log.AddListener([this](const std::string& message, const std::string&, Engine::LogType) {
            lines.push_back(message);
        });
    }

    Engine::PixelSize output() const { return screen.outputSize(); }
    const Engine::RenderPipelineAsset& current() const { return *pipeline.currentAsset(); }
    Velkor::HyperCasual::ResolutionConfig stored() const {
        return {saveData.urpDpi, saveData.msaa, saveData.shadowCascadeEnabled};
    }

    // The null sink discards the output; messages reach a test through the listener.
    Engine::Log log{
        std::make_shared<spdlog::logger>("resolution", std::make_shared<spdlog::sinks::null_sink_mt>())};
    Engine::Screen screen;
    Engine::RenderPipeline pipeline;
    Engine::Random random;
    Velkor::HyperCasual::SaveData saveData;
    int saves = 0;
    std::vector<std::string> lines;
    // Must stay the last member: its constructor receives the members above, which have to exist
    // before it and outlive it.
    Velkor::HyperCasual::AdaptiveResolution resolution;
};

} // namespace ResolutionTest
