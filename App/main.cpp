#include "App/CommandLine.h"
#include "App/Game.h"
#include "App/Replay.h"
#include "App/SdkSet.h"
#include "Engine/Runtime/QuitSignals.h"
#include "Engine/Runtime/Runtime.h"

#include <exception>
#include <iostream>
#include <memory>

#if defined(__EMSCRIPTEN__)
namespace {

// One run of the program: the runtime, the SDKs in it and the game in it, made and let go in that
// order.
struct Session {
    explicit Session(CommandLine& commandLine)
        : runtime(std::move(commandLine.runtime)), sdks(runtime, commandLine.sdk),
          game(runtime, std::move(commandLine.game)) {}
    Engine::Runtime runtime;
    SdkSet sdks;
    Game game;
};

} // namespace
#endif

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
#if defined(__EMSCRIPTEN__)
        // The page's frames run after main has returned: the session goes with them.
        auto session = std::make_shared<Session>(commandLine);
        session->runtime.HoldUntilFinished(session);
        return session->game.Run();
#else
        Engine::Runtime runtime(std::move(commandLine.runtime));
        int code = 0;
        {
            const SdkSet sdks(runtime, commandLine.sdk);
            Game game(runtime, std::move(commandLine.game));
            code = game.Run();
        }
        return runtime.EndProcess(code);
#endif
    } catch (const std::exception& error) {
        std::cerr << "tarnwick: " << error.what() << "\n";
        return 1;
    }
}
