/*
 * Starts the shipped main scene inside a test runtime, so tests can step it frame by frame. The
 * constructor registers the game's components, adds any chosen A/B groups, stores the level index,
 * and only then instantiates the scene, so that the scene finds all of them in place. The caller
 * does the stepping.
 */
#pragma once

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Main.h"
#include "Game/RegisterGameComponents.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace AutoplayTest {

// The shipped main scene over the shipped content, as the executable runs it headless.
struct ShippedGame {
    struct Options {
        std::vector<std::pair<std::string, std::string>> groups;
        std::int32_t levelIndex = 0;
        // Kept between games for a restart; none is a fresh one.
        std::optional<std::filesystem::path> dataDirectory;
    };

    Engine::TestRuntime runtime;
    // Points into the scene that runtime owns; null if the scene holds no Main.
    Tarnwick::Main* main = nullptr;

    explicit ShippedGame(const Options& options) : runtime({.dataDirectory = options.dataDirectory}) {
        Engine::Scene& scene = runtime.scene();
        Engine::Resources& resources = Engine::Resources::Of(scene);
        Tarnwick::RegisterGameComponents(resources);
        // With no groups given, no override service is added at all.
        if (!options.groups.empty()) {
            scene.AddService(std::make_unique<Velkor::HyperCasual::AbTestOverrides>(
                Velkor::HyperCasual::AbTestOverrides{options.groups}));
        }
        // Written on each construction, so a restart over a kept data directory begins at
        // options.levelIndex, not at the index stored before.
        runtime.runtime().preferences().SetInt(Tarnwick::Main::levelIndexKey, options.levelIndex);
        scene.Instantiate(*resources.Load<Engine::Template>("Scenes/Main"));
        main = scene.FindObjectOfType<Tarnwick::Main>();
    }
    Engine::Scene& scene() { return runtime.scene(); }
};

} // namespace AutoplayTest
