// Per-frame cost of play (the frame's updates and its physics steps, headless) in the heaviest shipped
// level, the one with the most colliders and bodies, while a finger presses and releases the way the
// autoplay bot does. Baseline in the same run: the same hero in a level with nothing but a floor.
// Goal: a median frame under 1 ms on one core.
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Game/FollowCamera.h"
#include "Game/HeroSettings.h"
#include "Game/Level.h"
#include "Game/LevelTable.h"
#include "Game/Player.h"
#include "Game/RegisterGameComponents.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Tarnwick;

namespace {

// Stands in for the scene driver: feeds the level and the camera, and steps the physics.
class PlayDriver : public Engine::Behaviour {
public:
    Engine::Ref<Level> level;
    Engine::Ref<Velkor::HyperCasual::FullScreenInputHandler> input;
    Engine::Ref<FollowCamera> camera;

    void Update() override {
        if (level && input) {
            auto& pointer = input->MainPointer();
            level->ManualUpdate(scene().time().deltaTime(), pointer.Down(), pointer.ScreenPosition(),
                                pointer.NormalizedScreenPosition());
        }
        if (camera) {
            camera->ManualUpdate(scene().time().deltaTime());
        }
    }
    void FixedUpdate() override {
        if (!level || !input) {
            return;
        }
        auto& pointer = input->MainPointer();
        const float dt = scene().time().fixedDeltaTime();
        level->ManualFixedUpdate(dt, pointer.Down(), pointer.NormalizedScreenPosition());
        Engine::PhysicsWorld::Of(scene()).Simulate(dt);
    }
};

// The shipped content, plus this benchmark's baseline level.
void PrepareResources(Engine::Resources& resources) {
    RegisterGameComponents(resources);
    resources.AddContentRoot(std::filesystem::path(TARNWICK_SOURCE_DIR) / "Bench/Game/Fixtures");
}

std::size_t PhysicsWeight(const Engine::GameObject& level) {
    return level.GetComponentsInChildren<Engine::Collider>(true).size() +
           level.GetComponentsInChildren<Engine::Rigidbody>(true).size();
}

// The shipped main scene's camera and driver settings around one level, played with every effect on.
class PlayScene {
public:
    explicit PlayScene(const std::string& levelName) {
        Engine::Scene& scene = runtime.scene();
        PrepareResources(resources());
        Engine::GameObject& rig = scene.CreateGameObject("Main Camera");
        rig.SetTag("MainCamera");
        rig.transform().SetRotation(glm::angleAxis(glm::radians(16.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        rig.AddComponent<Engine::Camera>();
        camera = &rig.AddComponent<FollowCamera>();
        camera->offset = {0.0f, 6.0f, -14.0f};
        camera->velocityMap = {25.0f, 100.0f};
        camera->cameraZMap = {0.0f, -8.0f};
        input = &scene.CreateGameObject("Touch").AddComponent<Velkor::HyperCasual::FullScreenInputHandler>();

        hero.controlScheme = "AnywhereV2";
        hero.effect = "TrailsBoldAdaptive";
        hero.horizontalMove = "On";
        hero.nearMiss = "On";
        hero.speedEffect = "ParticleFew";
        hero.hookPointPrefab = resources().Load<Engine::Template>("Prefabs/HookPoint");
        hero.speedLines =
            &scene.CreateGameObject("SpeedEffect", &rig.transform()).AddComponent<Engine::ParticleSystem>();
        driver = &scene.CreateGameObject("Driver").AddComponent<PlayDriver>();
        driver->input = input;
        driver->camera = camera;
        level = resources().Load<Engine::Template>(levelName);
        Load();
    }

    Engine::Resources& resources() { return Engine::Resources::Of(runtime.scene()); }

    // A fresh instance of the level, started as the driver starts it.
    void Load() {
        Engine::Scene& scene = runtime.scene();
        if (current) {
            scene.DestroyImmediate(current->gameObject());
        }
        current = scene.Instantiate(*level).GetComponent<Level>();
        current->ManualStart(hero);
        camera->ManualStart(*current->Player()->RootBone);
        driver->level = current;
        frames = 0;
    }

    // One frame of the bot's rhythm: hold 1.2 s above and ahead of the hero, let go for 0.15 s.
    void Frame() {
        const auto* screen = runtime.scene().FindService<Engine::Screen>();
        const glm::vec2 aim(0.5f * static_cast<float>(screen->width()),
                            0.72f * static_cast<float>(screen->height()));
        const int inCycle = frames % 82;
        if (inCycle == 0) {
            runtime.PointerDown(0, aim);
        } else if (inCycle == 72) {
            runtime.PointerUp(0, aim);
        }
        runtime.Step();
        ++frames;
    }

    Engine::TestRuntime runtime;
    std::shared_ptr<const Engine::Template> level;
    // What the shipped driver hands the hero, with every effect on.
    HeroSettings hero;
    Level* current = nullptr;
    FollowCamera* camera = nullptr;
    Velkor::HyperCasual::FullScreenInputHandler* input = nullptr;
    PlayDriver* driver = nullptr;
    int frames = 0;
};

std::string HeaviestLevel() {
    Engine::TestRuntime probe;
    Engine::Resources& resources = Engine::Resources::Of(probe.scene());
    PrepareResources(resources);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(resources.contentRoot() / "LevelTables")) {
        const std::string table = entry.path().stem().string().substr(std::string_view("LevelTable_").size());
        if (const auto levels = LevelTable::Load(resources, table)) {
            names.insert(levels->LevelNames().begin(), levels->LevelNames().end());
        }
    }
    std::string heaviest;
    std::size_t weight = 0;
    for (const std::string& name : names) {
        Engine::GameObject& instance = probe.scene().Instantiate(*resources.Load<Engine::Template>(name));
        if (const std::size_t w = PhysicsWeight(instance); w > weight) {
            weight = w;
            heaviest = name;
        }
        probe.scene().DestroyImmediate(instance);
    }
    return heaviest;
}

// Each iteration is one frame; every 8 s of play the level starts afresh (outside the timing), so the
// hero keeps swinging through the scenery instead of resting against the end wall.
void PlayFrames(benchmark::State& state, const std::string& levelName) {
    PlayScene play(levelName);
    std::vector<double> frameMs;
    for (auto _ : state) {
        if (play.frames >= 480) {
            state.PauseTiming();
            play.Load();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        play.Frame();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
    }
    state.SetLabel(levelName);
}

void BM_PlayHeaviestLevel(benchmark::State& state) {
    static const std::string heaviest = HeaviestLevel();
    PlayFrames(state, heaviest);
}

void BM_PlayEmptyLevel(benchmark::State& state) {
    PlayFrames(state, "EmptyLevel");
}

} // namespace

BENCHMARK(BM_PlayEmptyLevel)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayHeaviestLevel)->Iterations(3000)->Unit(benchmark::kMicrosecond);
