// Frame time of the GL renderer on a heavy level at the configurations the adaptive resolution moves
// between on a 1080 x 2400, 400 dpi phone, each against the full configuration (full resolution, 4
// samples, two cascades) drawn alternately in the same loop, so that the ratio holds on a busy
// machine. Two levels: 500 mixed shapes (much triangle work) and 500 boxes (almost all pixel work).

#include "Bench/Support/GlBench.h"
#include "Bench/Support/ShapeScene.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

namespace {

using namespace Engine;
using namespace TestSupport;
using Velkor::HyperCasual::AdaptiveResolution;
using Velkor::HyperCasual::ResolutionSettings;
using Velkor::HyperCasual::SaveData;

constexpr DeviceProfile kPhone{{1080, 2400}, 400.0f};

std::shared_ptr<const RenderPipelineAsset> Asset(std::int32_t shadowmap) {
    auto asset = std::make_shared<RenderPipelineAsset>();
    asset->mainLightShadowmapResolution = shadowmap;
    return asset;
}

ResolutionSettings Settings() {
    ResolutionSettings settings;
    settings.urpAssets = {Asset(1024), Asset(2048), Asset(4096)};
    settings.shadowCascadeEnabled = true;
    return settings;
}

// The shared shape scene (Bench/Support/ShapeScene.h), mixed or boxes only, with the screen, pipeline
// and adaptive resolution of a phone.
struct HeavyLevel {
    Scene scene{std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>())};
    Screen& screen = scene.AddService(std::make_unique<Screen>(kPhone));
    RenderPipeline& pipeline = scene.AddService(std::make_unique<RenderPipeline>());
    SaveData saveData{250.0f, false};
    std::unique_ptr<AdaptiveResolution> resolution =
        AdaptiveResolution::Create(scene, Settings(), saveData, [] {});

    explicit HeavyLevel(ShapeMix mix) { AddShapeScene(scene, mix); }

    // What a frame at a configuration draws: the adaptive resolution applies it, and the output size
    // and the current asset's settings are taken from the screen and the pipeline.
    struct Frame {
        RenderList list;
        RenderSettings settings;
        glm::ivec2 size{0};
    };
    Frame At(float dpi, std::int32_t msaa, bool cascades) {
        resolution->ApplyResolution(dpi, msaa, cascades);
        Frame frame;
        frame.size = {screen.width(), screen.height()};
        frame.settings = RenderSettings::From(*pipeline.currentAsset());
        frame.list = RenderWorld::Of(scene).BuildRenderList(frame.size);
        return frame;
    }
};

HeavyLevel& Shared(bool boxesOnly) {
    UseOffscreenGlContext();
    static HeavyLevel mixed(ShapeMix::Mixed);
    static HeavyLevel boxes(ShapeMix::BoxesOnly);
    return boxesOnly ? boxes : mixed;
}

// Args: boxes only (0/1), dpi in hundredths, sample count, two cascades (0/1).
void BM_ConfigurationAgainstFull(benchmark::State& state) {
    HeavyLevel& level = Shared(state.range(0) != 0);
    const HeavyLevel::Frame full = level.At(400.0f, 4, true);
    const HeavyLevel::Frame chosen = level.At(static_cast<float>(state.range(1)) / 100.0f,
                                              static_cast<std::int32_t>(state.range(2)), state.range(3) != 0);
    // One renderer each, so that neither reallocates its targets between frames.
    static GlRenderer fullRenderer;
    static GlRenderer chosenRenderer;
    const auto timeFrame = [](GlRenderer& renderer, const HeavyLevel::Frame& frame) {
        return TimeGlFrameMs(renderer, frame.list, frame.settings, frame.size);
    };
    timeFrame(fullRenderer, full);
    timeFrame(chosenRenderer, chosen);
    double fullTotal = 0.0;
    double chosenTotal = 0.0;
    for (auto _ : state) {
        fullTotal += timeFrame(fullRenderer, full);
        chosenTotal += timeFrame(chosenRenderer, chosen);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fullMs"] = fullTotal / frames;
    state.counters["chosenMs"] = chosenTotal / frames;
    state.counters["ratio"] = chosenTotal / fullTotal;
    state.counters["width"] = chosen.size.x;
    state.counters["height"] = chosen.size.y;
    state.counters["shadowmap"] = chosen.settings.shadowmapResolution;
}
BENCHMARK(BM_ConfigurationAgainstFull)
    ->ArgNames({"boxes", "dpi100", "msaa", "cascades"})
    ->ArgsProduct({{0, 1},
                   {40000},
                   {1, 2}, // full resolution with fewer samples and one cascade
                   {0}})
    ->ArgsProduct({{0, 1},
                   {25000, 20661, 17778}, // a new install, two steps down, the smallest render target
                   {1},
                   {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
