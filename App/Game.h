#pragma once

#include "App/CommandLine.h"
#include "App/LevelFrameWork.h"

#include <memory>

namespace Engine {
class Runtime;
}

namespace Tarnwick {
class AutoplayBot;
}

// The game inside a runtime: its content types, the groups forced for this run, the main scene and,
// when asked, the autoplay bot.
class Game {
public:
    // The game's single scene.
    static constexpr const char* MainScenePath = "Scenes/Main";

    // Loads the main scene into `runtime`'s scene; throws the content error of a broken scene file.
    Game(Engine::Runtime& runtime, GameOptions options);

    // Frames until the player quits (or the bot is done); with the bot, prints its summary and writes
    // its report. Returns the exit code: with the bot, 0 only when every level it played was cleared.
    int Run();

private:
    int Finish(int code);

    Engine::Runtime& runtime_;
    GameOptions options_;
    Tarnwick::AutoplayBot* bot_ = nullptr;
    std::unique_ptr<LevelFrameWork> levelWork_;
};
