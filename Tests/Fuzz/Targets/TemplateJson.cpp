// Templates and levels: the input is a template in the first content root, with the game's and the
// layer's content behind it for the templates it nests. One that loads is instantiated (every
// reference and asset resolved) and destroyed again.
#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Game/RegisterGameComponents.h"
#include "Tests/Fuzz/FuzzInput.h"

namespace FuzzTargets {

namespace {
// A headless runtime with the game's components, reading the input's folder first.
struct TemplateScene {
    Engine::TestRuntime runtime;
    Engine::Resources& resources = Engine::Resources::Of(runtime.scene());

    explicit TemplateScene(const std::filesystem::path& inputFolder) {
        Tarnwick::RegisterGameComponents(resources);
        const std::vector<std::filesystem::path> roots = resources.contentRoots();
        resources.SetContentRoot(inputFolder);
        for (const std::filesystem::path& root : roots) {
            resources.AddContentRoot(root);
        }
    }
};

// One for the process: a fuzzer calls the entry millions of times. Each input's template leaves the
// cache after its run, so the next input is read afresh.
TemplateScene& SharedScene(const std::filesystem::path& inputFolder) {
    static TemplateScene scene(inputFolder);
    return scene;
}
} // namespace

int TemplateJson(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteInputFile(data, size, "FuzzInput.json");
    TemplateScene& shared = SharedScene(file.parent_path());
    std::shared_ptr<const Engine::Template> loaded;
    try {
        loaded = shared.resources.Load<Engine::Template>("FuzzInput");
    } catch (const Engine::ContentFileError& error) {
        RequireNamesFile(error.what(), file);
        return 0;
    }
    if (loaded) {
        shared.resources.Unload(loaded);
        Engine::Scene& scene = shared.runtime.scene();
        scene.DestroyImmediate(scene.Instantiate(*loaded));
    }
    return 0;
}

} // namespace FuzzTargets
