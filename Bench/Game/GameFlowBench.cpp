// The scene driver's LoadLevel of the largest shipped level (the one with the most objects), against
// instantiating the same level template alone in the same run (goal: under 10 ms); and the cost of one
// headless frame (frame updates and physics steps) of that level while the autoplay bot plays it
// (goal: median under 1 ms).
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Level.h"
#include "Game/LevelTable.h"
#include "Game/Main.h"
#include "Game/RegisterGameComponents.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Tarnwick;

namespace {

struct Largest {
    std::string table;
    std::int32_t index = 0;
    std::string name;
    std::size_t objects = 0;
};

// Every level of every shipped table, instantiated once to count its objects.
Largest FindLargest(Engine::TestRuntime& runtime) {
    Engine::Scene& scene = runtime.scene();
    Engine::Resources& resources = Engine::Resources::Of(scene);
    Largest largest;
    const auto tables = resources.contentRoot() / "LevelTables";
    for (const auto& entry : std::filesystem::directory_iterator(tables)) {
        const std::string stem = entry.path().stem().string();
        const std::string table = stem.substr(std::string_view("LevelTable_").size());
        const auto levels = LevelTable::Load(resources, table);
        for (std::size_t i = 0; levels && i < levels->LevelNames().size(); ++i) {
            const auto level = resources.Load<Engine::Template>(levels->LevelNames()[i]);
            if (!level) {
                continue;
            }
            const std::size_t before = scene.objectCount();
            Engine::GameObject& instance = scene.Instantiate(*level);
            const std::size_t objects = scene.objectCount() - before;
            scene.DestroyImmediate(instance);
            if (objects > largest.objects) {
                largest = {table, static_cast<std::int32_t>(i), levels->LevelNames()[i], objects};
            }
        }
    }
    return largest;
}

struct Game {
    Engine::TestRuntime runtime;
    Largest largest;
    Main* main = nullptr;

    Game() {
        Engine::Scene& scene = runtime.scene();
        Engine::Resources& resources = Engine::Resources::Of(scene);
        RegisterGameComponents(resources);
        largest = FindLargest(runtime);
        scene.AddService(std::make_unique<Velkor::HyperCasual::AbTestOverrides>(
            Velkor::HyperCasual::AbTestOverrides{{{"LevelTable", largest.table}}}));
        runtime.runtime().preferences().SetInt(Main::levelIndexKey, largest.index);
        scene.Instantiate(*resources.Load<Engine::Template>("Scenes/Main"));
        runtime.Step(2);
        main = scene.FindObjectOfType<Main>();
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void Describe(benchmark::State& state, const Largest& largest) {
    state.SetLabel(largest.name + " (" + std::to_string(largest.objects) + " objects)");
}

// Everything the driver does to replace the level: hide the panel, retire the old level, load the
// (cached) template, instantiate it, start the level and the hero, start the camera, announce it.
void BM_LoadLevel(benchmark::State& state) {
    Game& game = TheGame();
    for (auto _ : state) {
        game.main->LoadLevel();
        state.PauseTiming();
        game.runtime.Step(); // the old level is destroyed at the end of the frame
        state.ResumeTiming();
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// The same with the level's own file read and checked again each time (its prefabs stay cached).
void BM_LoadLevelFromFile(benchmark::State& state) {
    Game& game = TheGame();
    Engine::Resources& resources = Engine::Resources::Of(game.runtime.scene());
    for (auto _ : state) {
        state.PauseTiming();
        resources.Unload(resources.Load<Engine::Template>(game.largest.name));
        state.ResumeTiming();
        game.main->LoadLevel();
        state.PauseTiming();
        game.runtime.Step();
        state.ResumeTiming();
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_LoadLevelFromFile)->Unit(benchmark::kMillisecond);

// Baseline: instantiating the level's template, nothing else.
void BM_InstantiateLevelTemplate(benchmark::State& state) {
    Game& game = TheGame();
    Engine::Scene& scene = game.runtime.scene();
    const auto level = Engine::Resources::Of(scene).Load<Engine::Template>(game.largest.name);
    for (auto _ : state) {
        Engine::GameObject& instance = scene.Instantiate(*level);
        state.PauseTiming();
        scene.DestroyImmediate(instance);
        state.ResumeTiming();
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_InstantiateLevelTemplate)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Back on a fresh run of the largest level: a cleared one is restarted, and when the level routine
// has moved on to the next level, a previous-level move brings it back.
bool ReturnToTheLargest(Game& game) {
    Main& main = *game.main;
    for (int frame = 0; frame < 1000; ++frame) {
        const Level* level = main.level();
        const bool largest = level != nullptr && main.levelName() == game.largest.name;
        if (largest && !level->End()) {
            return true;
        }
        if (largest) {
            main.LoadLevel();
        } else if (!main.levelMoveRequest() && main.systemService->OnPrevLevelButton) {
            main.systemService->OnPrevLevelButton();
        }
        game.runtime.Step();
    }
    return false;
}

// One frame per iteration while the bot swings through the largest level; whatever is needed to stay
// on it is not timed, so every timed frame is one of play. Reports the median and the 95th percentile.
void BM_FrameWhileTheBotPlays(benchmark::State& state) {
    Game& game = TheGame();
    Engine::Scene& scene = game.runtime.scene();
    // The bot plays on until the benchmark ends.
    scene.CreateGameObject("Bot").AddComponent<AutoplayBot>(AutoplayBot::Options{.levels = 1 << 30});
    game.main->LoadLevel();
    game.runtime.Step();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.runtime.Step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        if (!ReturnToTheLargest(game)) {
            state.SkipWithError("the level routine did not come back to the largest level");
            break;
        }
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
        state.counters["objects"] = static_cast<double>(scene.objectCount());
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_FrameWhileTheBotPlays)->Unit(benchmark::kMillisecond)->Iterations(3000);

} // namespace
