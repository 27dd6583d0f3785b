// The `stacker` executable: the engine's runtime, the local SDKs, Stacker's scene and, when asked, the bot.
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/Runtime.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"
#include "Samples/Stacker/App/CommandLine.h"
#include "Samples/Stacker/App/Services.h"
#include "Samples/Stacker/Autoplay/AutoplayBot.h"
#include "Samples/Stacker/Game/AbTests.h"
#include "Samples/Stacker/Game/RegisterStackerComponents.h"

#include <exception>
#include <iostream>
#include <stdexcept>

namespace {
constexpr const char* mainScenePath = "Scenes/Main";

// Builds the game in order of dependence (runtime, services, component types, forced groups,
// scene, bot), runs it and returns the exit code. The runtime options and ad settings are moved
// out of commandLine, so they must not be read from it afterwards.
int Play(Stacker::CommandLine& commandLine) {
    Engine::Runtime runtime(std::move(commandLine.runtime));
    // Declared after the runtime so that it is destroyed before it, as Services requires.
    const Stacker::Services services(runtime, std::move(commandLine.ads));
    Engine::Scene& scene = runtime.scene();
    Engine::Resources& resources = Engine::Resources::Of(scene);
    // Must precede the load and Instantiate below, which create the scene's Stacker components.
    Stacker::RegisterStackerComponents(resources);
    // Added before the scene is instantiated, so that the forced groups are in place when its
    // objects start.
    if (!commandLine.abGroups.empty()) {
        scene.AddService(std::make_unique<Velkor::HyperCasual::AbTestOverrides>(
            Velkor::HyperCasual::AbTestOverrides{commandLine.abGroups}));
    }
    const auto mainScene = resources.Load<Engine::Template>(mainScenePath);
    if (!mainScene) {
        throw std::runtime_error(std::string("the main scene \"") + mainScenePath + "\" is missing from " +
                                 resources.contentRoot().string());
    }
    scene.Instantiate(*mainScene);
    // The scene owns the bot. The pointer is used again after Run, which works because the runtime
    // lives until this function returns.
    Stacker::AutoplayBot* bot = nullptr;
    if (commandLine.autoplay) {
        Stacker::AutoplayBot::Options options;
        options.runs = commandLine.runs;
        options.trace = commandLine.traceBot;
        bot = &scene.CreateGameObject("AutoplayBot").AddComponent<Stacker::AutoplayBot>(options);
    }
    const int code = runtime.Run();
    if (bot == nullptr) {
        return code;
    }
    std::cout << bot->Summary() << "\n" << std::flush;
    // A nonzero runtime code wins. Otherwise a bot that failed or was cut short gives 1: closing
    // the window after two of three runs leaves finished() false, so code 0 becomes 1.
    return code != 0 ? code : (bot->error() || !bot->finished() ? 1 : 0);
}
} // namespace

int main(int argc, char** argv) {
    Stacker::CommandLine commandLine = Stacker::ParseCommandLine(argc, argv);
    if (commandLine.message) {
        (commandLine.exitCode == 0 ? std::cout : std::cerr) << *commandLine.message << "\n";
        return commandLine.exitCode;
    }
    // Answered before Play, so a dump creates no runtime and loads no scene.
    if (commandLine.dumpEvents) {
        return Stacker::DumpEventsCommand(commandLine.runtime.dataDirectory, std::cout, std::cerr);
    }
    try {
        return Play(commandLine);
    } catch (const std::exception& error) {
        // Failures while setting up or running, such as a missing main scene, end here as one line
        // and exit code 1.
        std::cerr << "stacker: " << error.what() << "\n";
        return 1;
    }
}
