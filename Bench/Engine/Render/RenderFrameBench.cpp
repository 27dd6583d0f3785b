// Frame time of the GL renderer on a 500-object scene at the phone's default output size: render
// scale 0.625 against 1.0, and two shadow cascades against one, each pair in the same run. The
// *Ratio benchmarks alternate the two configurations frame by frame (one renderer each, so neither
// reallocates its targets) and report their time ratio, which stays meaningful on a busy machine.

#include "Bench/Support/GlBench.h"
#include "Bench/Support/ShapeScene.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace Engine;
using namespace TestSupport;

constexpr glm::ivec2 kOutput{1080, 2400};

// The shared shape scene (Bench/Support/ShapeScene.h), mixed or boxes only, with its own renderer and
// pipeline asset.
struct BenchScene {
    Scene scene;
    std::shared_ptr<RenderPipelineAsset> asset = std::make_shared<RenderPipelineAsset>();
    std::unique_ptr<GlRenderer> renderer;

    explicit BenchScene(ShapeMix mix) {
        UseOffscreenGlContext();
        renderer = std::make_unique<GlRenderer>();
        asset->mainLightShadowmapResolution = 2048;
        asset->shadowDistance = 64.0f;
        scene.AddService(std::make_unique<RenderPipeline>(asset));
        AddShapeScene(scene, mix);
    }

    void Frame() {
        renderer->RenderFrame(scene, kOutput);
        glFinish();
    }
};

BenchScene& Shared(bool boxesOnly = false) {
    static BenchScene mixed(ShapeMix::Mixed);
    static BenchScene boxes(ShapeMix::BoxesOnly);
    return boxesOnly ? boxes : mixed;
}

void RunFrames(benchmark::State& state, BenchScene& bench) {
    bench.Frame(); // first frame uploads meshes and allocates targets
    for (auto _ : state) {
        bench.Frame();
    }
    const FrameStats& stats = bench.renderer->lastFrameStats();
    state.counters["pixels"] = static_cast<double>(stats.sceneSize.x) * stats.sceneSize.y;
    state.counters["draws"] = stats.opaqueDraws;
    state.counters["shadowDraws"] = stats.shadowCasterDraws;
}

// Args: render scale in thousandths, shadows on (1) or off (0). One cascade, no MSAA.
void BM_FrameAtRenderScale(benchmark::State& state) {
    BenchScene& bench = Shared();
    *bench.asset = RenderPipelineAsset{};
    bench.asset->mainLightShadowmapResolution = 2048;
    bench.asset->shadowDistance = state.range(1) != 0 ? 64.0f : 0.0f;
    bench.asset->renderScale = static_cast<float>(state.range(0)) / 1000.0f;
    RunFrames(state, bench);
}
BENCHMARK(BM_FrameAtRenderScale)
    ->Args({1000, 1})
    ->Args({625, 1})
    ->Args({1000, 0})
    ->Args({625, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arg: shadow cascade count. Render scale 1, no MSAA.
void BM_FrameWithShadowCascades(benchmark::State& state) {
    BenchScene& bench = Shared();
    *bench.asset = RenderPipelineAsset{};
    bench.asset->mainLightShadowmapResolution = 2048;
    bench.asset->shadowDistance = 64.0f;
    bench.asset->shadowCascadeCount = static_cast<std::int32_t>(state.range(0));
    RunFrames(state, bench);
}
BENCHMARK(BM_FrameWithShadowCascades)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Renders the same frame with `baseline` and `variant` settings alternately; reports each one's mean
// frame time and variant / baseline.
void RunRatio(benchmark::State& state, BenchScene& bench, const RenderSettings& baseline,
              const RenderSettings& variant) {
    GlRenderer& first = *bench.renderer;
    static GlRenderer second;
    const RenderList list = RenderWorld::Of(bench.scene).BuildRenderList(kOutput);
    TimeGlFrameMs(first, list, baseline, kOutput);
    TimeGlFrameMs(second, list, variant, kOutput);
    double baselineTotal = 0.0;
    double variantTotal = 0.0;
    for (auto _ : state) {
        baselineTotal += TimeGlFrameMs(first, list, baseline, kOutput);
        variantTotal += TimeGlFrameMs(second, list, variant, kOutput);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["baselineMs"] = baselineTotal / frames;
    state.counters["variantMs"] = variantTotal / frames;
    state.counters["ratio"] = variantTotal / baselineTotal;
    state.counters["pixelRatio"] =
        static_cast<double>(second.lastFrameStats().sceneSize.x) * second.lastFrameStats().sceneSize.y /
        (static_cast<double>(first.lastFrameStats().sceneSize.x) * first.lastFrameStats().sceneSize.y);
}

RenderSettings BaseSettings(bool shadows) {
    RenderPipelineAsset asset;
    asset.mainLightShadowmapResolution = 2048;
    asset.shadowDistance = shadows ? 64.0f : 0.0f;
    return RenderSettings::From(asset);
}

// Args: shadows on (1) or off (0); mixed shapes (0) or boxes only (1). Render scale 0.625 against 1.0.
void BM_RenderScaleRatio(benchmark::State& state) {
    const RenderSettings full = BaseSettings(state.range(0) != 0);
    RenderSettings scaled = full;
    scaled.renderScale = 0.625f;
    RunRatio(state, Shared(state.range(1) != 0), full, scaled);
}
BENCHMARK(BM_RenderScaleRatio)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Two shadow cascades against one.
void BM_ShadowCascadeRatio(benchmark::State& state) {
    const RenderSettings one = BaseSettings(true);
    RenderSettings two = one;
    two.shadowCascadeCount = 2;
    RunRatio(state, Shared(), one, two);
}
BENCHMARK(BM_ShadowCascadeRatio)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
