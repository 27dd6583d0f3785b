#include "App/CommandLine.h"
#include "App/Game.h"
#include "App/Replay.h"
#include "App/SdkSet.h"
#include "Engine/Runtime/QuitSignals.h"
#include "Engine/Runtime/Runtime.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.message) {
        (commandLine.exitCode == 0 ? std::cout : std::cerr) << *commandLine.message << "\n";
        return commandLine.exitCode;
    }
    if (commandLine.dumpEvents) {
        return DumpEventsCommand(commandLine.runtime.dataDirectory, std::cout, std::cerr);
    }
    Engine::InstallQuitSignalHandlers();
    try {
        if (commandLine.replay) {
            commandLine = ReplayCommandLine(commandLine);
        }
        Engine::Runtime runtime(std::move(commandLine.runtime));
        int code = 0;
        {
            const SdkSet sdks(runtime, commandLine.sdk);
            Game game(runtime, std::move(commandLine.game));
            code = game.Run();
        }
        return runtime.EndProcess(code);
    } catch (const std::exception& error) {
        std::cerr << "tarnwick: " << error.what() << "\n";
        return 1;
    }
}
