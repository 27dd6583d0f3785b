/*
 * Installs a run's SDK services on the scene, and separately prints a stored run's events without
 * needing a runtime. The constructor passes the runtime's data directory and headless setting to
 * the local SDKs first, because the services installed after them build on what they add.
 * DumpEventsCommand works out the data directory itself, from the override, the environment and
 * the executable's location.
 */
#include "Samples/Stacker/App/Services.h"

#include "Engine/Platform/AppDirectories.h"
#include "Engine/Runtime/Runtime.h"
#include "HyperCasual/Debug/Window/DebugMenuWindow.h"
#include "Samples/Stacker/App/Identity.h"
#include "Samples/Stacker/Game/AdKeysStacker.h"
#include "Sdk/Ads/LocalAdMediation.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Sdk/Local/LocalSdks.h"
#include "Sdk/Review/LocalReviewService.h"

#include <ostream>

namespace Stacker {

Services::Services(Engine::Runtime& runtime, Sdk::LocalAdSettings ads) {
    Engine::Scene& scene = runtime.scene();
    Sdk::LocalSdkOptions local;
    local.dataDirectory = runtime.directories().dataPath;
    local.headless = runtime.options().headless;
    Sdk::InstallLocalSdks(scene, local);
    // After the queue and the event store they use, so that they go before them.
    Sdk::LocalAdMediation::Install(scene, std::move(ads));
    Sdk::LocalReviewService::Install(scene, {});
    AdKeysStacker::Register(scene);
    debugMenuWindow_ = Velkor::HyperCasual::DebugMenuWindow::Attach(runtime);
}

// Defined here because deleting the unique_ptr member needs DebugMenuWindow as a complete type,
// which the header only declares.
Services::~Services() = default;

int DumpEventsCommand(const std::optional<std::filesystem::path>& dataDirectory, std::ostream& out,
                      std::ostream& err) {
    Engine::AppDirectoryOverrides overrides;
    overrides.dataPath = dataDirectory;
    const Engine::AppDirectories directories = Engine::ResolveAppDirectories(
        overrides, Engine::ProcessEnvironment(), Engine::ExecutableDirectory(), StackerIdentity());
    try {
        Sdk::DumpEvents(directories.dataPath, out);
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        // A read failure becomes exit code 1, with the directory named so that the user can see
        // which one was tried.
        err << "stacker: cannot read the events of " << directories.dataPath.string() << ": " << error.what()
            << "\n";
        return 1;
    }
}

} // namespace Stacker
