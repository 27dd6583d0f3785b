#pragma once

#include "App/SdkSet.h"
#include "Engine/Runtime/RuntimeOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the game does inside the runtime.
struct GameOptions {
    // The autoplay bot plays from the stored level index.
    bool autoplay = false;
    // Levels the bot plays; none plays one pass over the level table.
    std::optional<std::int32_t> levels;
    // The bot logs what it sees and does.
    bool traceBot = false;
    // Where the bot's JSON report goes.
    std::optional<std::filesystem::path> report;
    // Test groups forced for this run: (prefix, group).
    std::vector<std::pair<std::string, std::string>> abGroups;
};

// What the `tarnwick` executable was asked to do.
struct CommandLine {
    Engine::RuntimeOptions runtime;
    GameOptions game;
    // The outside services of this run (the local SDKs).
    SdkOptions sdk;
    // Print what the local SDKs recorded in the data directory, then exit.
    bool dumpEvents = false;
    // Play this input recording back (see App/Replay.h) instead of a player or the window's clock.
    std::optional<std::filesystem::path> replay;
    // The arguments as given, without the program's name.
    std::vector<std::string> arguments;
    // Set when the command line was not understood or help was asked for; the text to print.
    std::optional<std::string> message;
    int exitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
