// Frame time of the GL renderer on a 500-object scene at the phone's default output size: render
// scale 0.625 against 1.0, and two shadow cascades against one, each pair in the same run. The
// *Ratio benchmarks alternate the two configurations frame by frame (one renderer each, so neither
// reallocates its targets) and report their time ratio, which stays meaningful on a busy machine.

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"

#include <SDL2/SDL.h>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Engine;

constexpr glm::ivec2 kOutput{1080, 2400};

// A GL 3.3 core context on SDL's offscreen driver, made once for the whole run.
class OffscreenContext {
public:
    OffscreenContext() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(SDL_GetError());
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
        if (context_ == nullptr) {
            throw std::runtime_error(std::string("GL context: ") + SDL_GetError());
        }
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// 500 shapes standing on a ground plane in a 20 x 25 grid, a camera looking down the rows, a sun.
// The mixed scene cycles cubes, spheres, cylinders and capsules (about 500 triangles a shape); the
// box scene has only cubes (12), so that its frame is almost all pixel work.
struct BenchScene {
    Scene scene;
    std::shared_ptr<RenderPipelineAsset> asset = std::make_shared<RenderPipelineAsset>();
    std::unique_ptr<GlRenderer> renderer;

    explicit BenchScene(bool boxesOnly) {
        static OffscreenContext context;
        renderer = std::make_unique<GlRenderer>();
        asset->mainLightShadowmapResolution = 2048;
        asset->shadowDistance = 64.0f;
        scene.AddService(std::make_unique<RenderPipeline>(asset));
        RenderWorld& world = RenderWorld::Of(scene);

        GameObject& cameraObject = scene.CreateGameObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 12, -14});
        cameraObject.transform().LookAt({0, 0, 18});
        cameraObject.AddComponent<Camera>();
        GameObject& sun = scene.CreateGameObject("Sun");
        sun.transform().LookAt(glm::vec3(0.4f, -1.0f, 0.5f));
        sun.AddComponent<Light>();

        const auto add = [&](PrimitiveType type, const glm::vec3& position, const glm::vec3& scale,
                             const Color& color) {
            GameObject& object = scene.CreateGameObject("Shape");
            object.transform().SetPosition(position);
            object.transform().SetLocalScale(scale);
            object.AddComponent<MeshFilter>().SetSharedMesh(world.BuiltinMesh(type));
            object.AddComponent<MeshRenderer>().sharedMaterial().SetColor(color);
        };
        add(PrimitiveType::Plane, {0, 0, 20}, {6, 1, 6}, Color(0.8f, 0.8f, 0.75f, 1));
        constexpr std::array<PrimitiveType, 4> shapes{PrimitiveType::Cube, PrimitiveType::Sphere,
                                                      PrimitiveType::Cylinder, PrimitiveType::Capsule};
        for (int index = 0; index < 499; ++index) {
            const int column = index % 20;
            const int row = index / 20;
            const float hue = static_cast<float>(index % 7) / 7.0f;
            add(boxesOnly ? PrimitiveType::Cube : shapes[static_cast<std::size_t>(index) % shapes.size()],
                {(static_cast<float>(column) - 9.5f) * 2.0f, 1.0f, static_cast<float>(row) * 2.0f},
                glm::vec3(1.0f), Color(0.4f + 0.6f * hue, 0.9f - 0.5f * hue, 0.5f, 1));
        }
    }

    void Frame() {
        renderer->RenderFrame(scene, kOutput);
        glFinish();
    }
};

BenchScene& Shared(bool boxesOnly = false) {
    static BenchScene mixed(false);
    static BenchScene boxes(true);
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
    const auto timeFrame = [&](GlRenderer& renderer, const RenderSettings& settings) {
        const auto start = std::chrono::steady_clock::now();
        renderer.RenderFrame(list, settings, kOutput);
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    timeFrame(first, baseline);
    timeFrame(second, variant);
    double baselineTotal = 0.0;
    double variantTotal = 0.0;
    for (auto _ : state) {
        baselineTotal += timeFrame(first, baseline);
        variantTotal += timeFrame(second, variant);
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
