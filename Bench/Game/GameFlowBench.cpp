// The scene driver's LoadLevel of the largest shipped level (the one with the most objects), against
// instantiating the same level template alone and parsing the level's file with nlohmann/json in the
// same run (goal: under 10 ms, at most twice the parse); and the cost of one headless frame (frame
// updates and physics steps) of that level while the autoplay bot plays it (goal: median under 1 ms).
// Both also run on generated levels of 10 to 10,000 beams, and print their growth exponents.
#include "Bench/Support/GrowthExponent.h"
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
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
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

// The main scene playing one level: the largest shipped one, or a level of a table in an extra
// content root.
struct Game {
    Engine::TestRuntime runtime;
    Largest largest;
    Main* main = nullptr;

    Game() {
        Engine::Resources& resources = Engine::Resources::Of(runtime.scene());
        RegisterGameComponents(resources);
        largest = FindLargest(runtime);
        Start();
    }

    Game(const std::filesystem::path& contentRoot, Largest level) : largest(std::move(level)) {
        Engine::Resources& resources = Engine::Resources::Of(runtime.scene());
        RegisterGameComponents(resources);
        resources.AddContentRoot(contentRoot);
        Start();
    }

private:
    void Start() {
        Engine::Scene& scene = runtime.scene();
        Engine::Resources& resources = Engine::Resources::Of(scene);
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
// The same level every time, as a restart loads it: its template and the hint's row of ceiling hits
// ahead of the hero are those of the last run (BM_LoadLevelFromFile reads the level afresh, as its
// first load does).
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

// The whole frame of such a restart: the load, then the rest of the frame it happens in (the old
// level destroyed, the new one's physics world built by the frame's first query or step, the frame's
// updates), as the frame time of a restart shows it.
void BM_LoadLevelAndItsFrame(benchmark::State& state) {
    Game& game = TheGame();
    for (auto _ : state) {
        game.main->LoadLevel();
        game.runtime.Step();
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_LoadLevelAndItsFrame)->Unit(benchmark::kMillisecond);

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

// Reading, parsing and checking the level's file into its template, without instancing it.
void BM_LoadLevelTemplateFile(benchmark::State& state) {
    Game& game = TheGame();
    Engine::Resources& resources = Engine::Resources::Of(game.runtime.scene());
    for (auto _ : state) {
        state.PauseTiming();
        resources.Unload(resources.Load<Engine::Template>(game.largest.name));
        state.ResumeTiming();
        benchmark::DoNotOptimize(resources.Load<Engine::Template>(game.largest.name).get());
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_LoadLevelTemplateFile)->Unit(benchmark::kMillisecond);

// Baseline: nlohmann/json parsing the level's file text (already read), nothing else.
void BM_ParseLevelJson(benchmark::State& state) {
    Game& game = TheGame();
    const auto level = Engine::Resources::Of(game.runtime.scene()).Load<Engine::Template>(game.largest.name);
    std::ostringstream text;
    text << std::ifstream(level->file()).rdbuf();
    const std::string json = text.str();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(json));
    }
    Describe(state, game.largest);
}
BENCHMARK(BM_ParseLevelJson)->Unit(benchmark::kMillisecond);

// A generated level of `beams` wooden beams hung above the floor along the way to the goal, around
// the shipped hero, goal and floor; written as level table "Sweep".
std::string SweepLevelJson(const std::string& name, int beams) {
    std::string scenery;
    for (int i = 0; i < beams; ++i) {
        const double z = 20.0 + 660.0 * i / beams;
        scenery += fmt::format(
            R"({}{{"template": "Prefabs/Blocks/Wood", "name": "Beam{}", "position": {{"x": {}, "y": {}, "z": {}}}, "scale": {{"x": 4, "y": 0.5, "z": 0.5}}}})",
            i == 0 ? "" : ", ", i, 5 * (i % 5 - 2), 12 + 2 * (i % 3), z);
    }
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Level", "fields": {{"Goal": "Goal"}}}}],
  "children": [
    {{"name": "HookPoints"}},
    {{"template": "Prefabs/Hero", "name": "Hero", "position": {{"x": 0, "y": 1.2, "z": 0}}}},
    {{"template": "Prefabs/Goal", "name": "Goal", "position": {{"x": 0, "y": 19, "z": 700}}, "scale": {{"x": 27.5, "y": 38, "z": 2}}}},
    {{"template": "Prefabs/Blocks/Grass", "name": "Ground", "position": {{"x": 0, "y": -2, "z": 356}}, "scale": {{"x": 36, "y": 4, "z": 752}}}},
    {{"name": "Scenery", "children": [{}]}}
  ]}})",
                       name, scenery);
}

// The generated level of the sweep's size, played by a fresh game.
struct SweepGame {
    TestSupport::TempDirectory root{"tarnwick-sweep"};
    std::unique_ptr<Game> game;

    explicit SweepGame(int beams) {
        const std::string name = fmt::format("Sweep{}", beams);
        std::filesystem::create_directories(root.path() / "LevelTables");
        std::ofstream(root.path() / "LevelTables/LevelTable_Sweep.json")
            << fmt::format(R"({{"levelNames": ["{}"]}})", name);
        std::ofstream(root.path() / (name + ".json")) << SweepLevelJson(name, beams);
        game = std::make_unique<Game>(root.path(), Largest{"Sweep", 0, name, 0});
        Engine::Scene& scene = game->runtime.scene();
        const std::size_t before = scene.objectCount();
        Engine::GameObject& instance =
            scene.Instantiate(*Engine::Resources::Of(scene).Load<Engine::Template>(name));
        game->largest.objects = scene.objectCount() - before;
        scene.DestroyImmediate(instance);
    }
};

void BM_LoadLevelSweep(benchmark::State& state) {
    SweepGame sweep(static_cast<int>(state.range(0)));
    Game& game = *sweep.game;
    for (auto _ : state) {
        game.main->LoadLevel();
        state.PauseTiming();
        game.runtime.Step();
        state.ResumeTiming();
    }
    // The growth is read against the level's whole object count, hero and all.
    state.SetComplexityN(static_cast<std::int64_t>(game.largest.objects));
    Describe(state, game.largest);
}
BENCHMARK(BM_LoadLevelSweep)->Apply(TestSupport::SweepSizes)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Back on a fresh run of the level: a cleared one is restarted, and when the level routine has moved
// on to the next level, one previous-level move brings it back (pressed again only once the move has
// loaded a level, never while one is still on its way).
bool ReturnToTheLevel(Game& game) {
    Main& main = *game.main;
    std::optional<std::int64_t> movedAtLoad;
    for (int frame = 0; frame < 1000; ++frame) {
        const Level* level = main.level();
        const bool wanted = level != nullptr && main.levelName() == game.largest.name;
        if (wanted && !level->End()) {
            return true;
        }
        if (wanted) {
            main.LoadLevel();
        } else if (movedAtLoad != main.levelLoadCount() && !main.levelMoveRequest() &&
                   main.systemService->OnPrevLevelButton) {
            main.systemService->OnPrevLevelButton();
            movedAtLoad = main.levelLoadCount();
        }
        game.runtime.Step();
    }
    return false;
}

// One frame of play per iteration while the bot swings through the level: a frame that loads a level
// (the bot's restarts, the routine's next level) is stepped but not counted, and whatever is needed
// to stay on the level is not timed, so every timed frame is one of play. Reports the median and the
// 95th percentile, and how many frames were left out for a load.
void FramesWhileTheBotPlays(benchmark::State& state, Game& game) {
    Engine::Scene& scene = game.runtime.scene();
    // The bot plays on until the benchmark ends.
    Engine::GameObject& bot = scene.CreateGameObject("Bot");
    bot.AddComponent<AutoplayBot>(AutoplayBot::Options{.levels = 1 << 30});
    game.main->LoadLevel();
    game.runtime.Step();
    std::vector<double> frames;
    std::int64_t loadFrames = 0;
    for (auto _ : state) {
        for (;;) {
            if (!ReturnToTheLevel(game)) {
                state.SkipWithError("the level routine did not come back to the level");
                break;
            }
            const std::int64_t loads = game.main->levelLoadCount();
            const auto start = std::chrono::steady_clock::now();
            game.runtime.Step();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (game.main->levelLoadCount() == loads) {
                state.SetIterationTime(seconds);
                frames.push_back(seconds * 1e3);
                break;
            }
            ++loadFrames;
        }
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
        state.counters["objects"] = static_cast<double>(scene.objectCount());
        state.counters["load_frames_left_out"] = static_cast<double>(loadFrames);
    }
    scene.DestroyImmediate(bot);
    Describe(state, game.largest);
}

void BM_FrameWhileTheBotPlays(benchmark::State& state) {
    FramesWhileTheBotPlays(state, TheGame());
}
BENCHMARK(BM_FrameWhileTheBotPlays)->Unit(benchmark::kMillisecond)->Iterations(3000)->UseManualTime();

void BM_FrameWhileTheBotPlaysSweep(benchmark::State& state) {
    SweepGame sweep(static_cast<int>(state.range(0)));
    FramesWhileTheBotPlays(state, *sweep.game);
    state.SetComplexityN(static_cast<std::int64_t>(sweep.game->largest.objects));
}
BENCHMARK(BM_FrameWhileTheBotPlaysSweep)
    ->Apply(TestSupport::SweepSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseManualTime();

} // namespace
