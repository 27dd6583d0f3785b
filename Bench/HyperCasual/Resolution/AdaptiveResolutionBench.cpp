// Frame time of the GL renderer on a heavy level at the configurations the adaptive resolution moves
// between on a 1080 x 2400, 400 dpi phone, each against the full configuration (full resolution, 4
// samples, two cascades) drawn alternately in the same loop, so that the ratio holds on a busy
// machine. Two levels: 500 mixed shapes (much triangle work) and 500 boxes (almost all pixel work).

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"

#include <SDL2/SDL.h>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>

namespace {

using namespace Engine;
using Velkor::HyperCasual::AdaptiveResolution;
using Velkor::HyperCasual::ResolutionSettings;
using Velkor::HyperCasual::SaveData;

constexpr DeviceProfile kPhone{{1080, 2400}, 400.0f};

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

// 500 shapes on a ground plane in a 20 x 25 grid, a camera looking down the rows, a sun; the screen,
// pipeline and adaptive resolution of a phone.
struct HeavyLevel {
    Scene scene{std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>())};
    Screen& screen = scene.AddService(std::make_unique<Screen>(kPhone));
    RenderPipeline& pipeline = scene.AddService(std::make_unique<RenderPipeline>());
    SaveData saveData{250.0f, false};
    std::unique_ptr<AdaptiveResolution> resolution =
        AdaptiveResolution::Create(scene, Settings(), saveData, [] {});

    explicit HeavyLevel(bool boxesOnly) {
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
    static OffscreenContext context;
    static HeavyLevel mixed(false);
    static HeavyLevel boxes(true);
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
        const auto start = std::chrono::steady_clock::now();
        renderer.RenderFrame(frame.list, frame.settings, frame.size);
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
