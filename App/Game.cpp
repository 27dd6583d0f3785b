/*
 * Builds the game in a runtime's scene and turns the end of a run into an exit code. The
 * constructor registers the component types, adds the forced test groups and only then loads and
 * instantiates the main scene; the bot and its frame counter come last. Run hands Finish to the
 * runtime as its finish handler, and with a bot Finish logs the work per level, prints the summary
 * and writes the report.
 */
#include "App/Game.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/Runtime.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/RegisterGameComponents.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

Game::Game(Engine::Runtime& runtime, GameOptions options) : runtime_(runtime), options_(std::move(options)) {
    Engine::Scene& scene = runtime_.scene();
    Engine::Resources& resources = Engine::Resources::Of(scene);
    Tarnwick::RegisterGameComponents(resources);
    // Added before the scene is instantiated, so that the groups are in place when its objects are
    // made.
    if (!options_.abGroups.empty()) {
        scene.AddService(std::make_unique<Velkor::HyperCasual::AbTestOverrides>(
            Velkor::HyperCasual::AbTestOverrides{options_.abGroups}));
    }
    const auto mainScene = resources.Load<Engine::Template>(MainScenePath);
    if (!mainScene) {
        throw std::runtime_error(std::string("the main scene \"") + MainScenePath + "\" is missing from " +
                                 resources.contentRoot().string());
    }
    scene.Instantiate(*mainScene);
    if (options_.autoplay) {
        Tarnwick::AutoplayBot::Options botOptions;
        botOptions.levels = options_.levels;
        botOptions.trace = options_.traceBot;
        bot_ = &scene.CreateGameObject("AutoplayBot").AddComponent<Tarnwick::AutoplayBot>(botOptions);
        // Keeps a reference to the bot's report, and the bot belongs to the scene; bot_ is only a
        // pointer to it.
        levelWork_ = std::make_unique<LevelFrameWork>(runtime_, bot_->report());
    }
}

int Game::Run() {
    // The handler captures this, so the Game must stay alive until the run has finished.
    runtime_.SetFinishHandler([this](int code) { return Finish(code); });
    return runtime_.Run();
}

int Game::Finish(int code) {
    if (bot_ == nullptr) {
        return code;
    }
    const Tarnwick::AutoplayReport& report = bot_->report();
    for (const std::string& line : levelWork_->Lines()) {
        runtime_.scene().log().Info(line);
    }
    // The seed (drawn when none was given) repeats the run with --seed.
    std::cout << report.Summary() << "seed " << runtime_.options().seed.value_or(0) << "\n" << std::flush;
    if (options_.report) {
        std::ofstream file(*options_.report);
        file << report.ToJson();
        // A file that could not be opened ends here too, and the run then returns 1 whatever
        // `code` was.
        if (!file) {
            std::cerr << "tarnwick: cannot write the report to " << options_.report->string() << "\n";
            return 1;
        }
    }
    // A failing code is kept: 3 stays 3, while 0 becomes 1 when a level was not cleared.
    return code != 0 ? code : (report.allCleared() ? 0 : 1);
}
