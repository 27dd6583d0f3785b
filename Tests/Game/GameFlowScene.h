/*
 * Builds a playable game scene in code and records what the game asks of its services, so tests
 * can step it and check the effects. The constructor opens a runtime over the fixture levels,
 * registers components and physics assets, stores the starting preferences, and then creates the
 * recording services, the touch input, the panel and the button before the driver that uses them.
 * Tests step the runtime and afterwards read the recorded calls, the log lines, the current level
 * and the stored index. The pointers refer to components inside the runtime's scene, so they are
 * valid only as long as the runtime is.
 */
#pragma once

#include "Engine/Assets/Resources.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/PhysicsAssets.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Game/Level.h"
#include "Game/Main.h"
#include "Game/Player.h"
#include "Game/RegisterGameComponents.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"
#include "HyperCasual/Ui/LevelComplete.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GameFlowTest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(TARNWICK_SOURCE_DIR) / "Tests/Game/Fixtures";
}

// Watches what the scene driver asks of the system service; hands out the groups a test sets.
class RecordingSystemService : public Velkor::HyperCasual::SystemService {
public:
    // GetAbTestValueList passes on this vector's address, which is why the groups are a member
    // that lives as long as the service.
    std::vector<std::string> groups;
    int manualStarts = 0;
    std::size_t entryCount = 0;
    std::vector<std::pair<bool, bool>> levelStarts;
    std::vector<bool> levelEnds;
    std::vector<std::pair<float, std::optional<std::string>>> interstitials;
    int weakPulses = 0;
    int strongPulses = 0;

    // The wrapper and the callback are dropped, so the callback never runs. The entry count is
    // overwritten on each call and tells about the latest one, while manualStarts adds up.
    void ManualStart(Engine::Ref<Velkor::HyperCasual::AdjustWrapper>,
                     std::vector<Velkor::HyperCasual::AbTestEntryPtr> entries,
                     std::function<void()>) override {
        ++manualStarts;
        entryCount = entries.size();
    }
    Velkor::HyperCasual::AbTestValueList GetAbTestValueList() const override {
        return Velkor::HyperCasual::AbTestValueList(&groups);
    }
    void OnLevelStart(bool sendEvent, bool opaqueTexture) override {
        levelStarts.emplace_back(sendEvent, opaqueTexture);
    }
    void OnLevelEnd(bool sendEvent) override { levelEnds.push_back(sendEvent); }
    void VibrateWeak() override { ++weakPulses; }
    void VibrateStrong() override { ++strongPulses; }
    // Nothing is awaited, so once the routine runs it records the request and finishes in one go,
    // with no ad wait to step through. The placement is taken by value and so stays alive in the
    // coroutine.
    Engine::Routine CoTryShowInterstitial(float interval, std::optional<std::string> placement) override {
        interstitials.emplace_back(interval, placement);
        co_return;
    }
};

class RecordingCpiTestKit : public Velkor::HyperCasual::CpiTestKit {
public:
    int levelStarts = 0;
    std::vector<bool> levelEnds;
    void OnLevelStart() override { ++levelStarts; }
    void OnLevelEnd(bool justLooped) override { levelEnds.push_back(justLooped); }
};

struct GameFlowOptions {
    // None leaves the preference untouched, so with a kept data directory the index saved by the
    // earlier scene stays in force.
    std::optional<std::int32_t> storedLevelIndex;
    // Raw stored groups, e.g. {"LevelTable_WithSnow"}.
    std::vector<std::string> groups;
    Engine::RefreshRate refreshRate{60, 1};
    // A data directory kept between scenes (a restart of the app); none is a fresh one.
    std::optional<std::filesystem::path> dataDirectory;
};

// The game's scene as the shipped one wires it, built in code over the fixture levels: one physics
// step per frame of 0.02 s on a 600 x 800 phone.
struct GameFlowScene {
    using Options = GameFlowOptions;

    Engine::TestRuntime runtime;
    std::vector<std::pair<Engine::LogType, std::string>> logLines;
    Tarnwick::Main* main = nullptr;
    RecordingSystemService* service = nullptr;
    RecordingCpiTestKit* kit = nullptr;
    Velkor::HyperCasual::FullScreenInputHandler* input = nullptr;
    Velkor::HyperCasual::LevelComplete* panel = nullptr;
    Engine::Button* restart = nullptr;

    // The options come by value because the groups are moved out of them into the service further
    // down.
    explicit GameFlowScene(Options options = {})
        : runtime({.deltaTime = 0.02,
                   .device = "600x800@300",
                   .dataDirectory = options.dataDirectory,
                   .contentDirectory = FixtureRoot()}) {
        Engine::Scene& scene = runtime.scene();
        // Added before the objects are made, so messages logged while they are set up are caught
        // too. It captures this, so the scene object must stay at one address.
        scene.log().AddListener([this](const std::string& message, const std::string&, Engine::LogType type) {
            logLines.emplace_back(type, message);
        });
        Engine::Resources& resources = Engine::Resources::Of(scene);
        Tarnwick::RegisterGameComponents(resources);
        Engine::RegisterPhysicsAssets(resources);
        scene.FindService<Engine::Screen>()->SetRefreshRate(options.refreshRate);
        // Written before the driver exists, so no code of the driver can run ahead of the stored
        // index.
        if (options.storedLevelIndex) {
            preferences().SetInt(Tarnwick::Main::levelIndexKey, *options.storedLevelIndex);
        }

        auto& services = scene.CreateGameObject("Services");
        service = &services.AddComponent<RecordingSystemService>();
        service->groups = std::move(options.groups);
        kit = &services.AddComponent<RecordingCpiTestKit>();
        input = &scene.CreateGameObject("Touch").AddComponent<Velkor::HyperCasual::FullScreenInputHandler>();
        auto& panelObject = scene.CreateGameObject("LevelComplete");
        panel = &panelObject.AddComponent<Velkor::HyperCasual::LevelComplete>();
        panel->back = &scene.CreateGameObject("Glow", &panelObject.transform()).AddComponent<Engine::Image>();
        panel->main =
            &scene.CreateGameObject("Badge", &panelObject.transform()).AddComponent<Engine::Image>();
        restart = &scene.CreateGameObject("Restart").AddComponent<Engine::Button>();

        // The driver comes last because its references point at the objects above. They are
        // assigned after AddComponent returns, and no frame is stepped in this constructor, so the
        // first frame finds them set.
        main = &scene.CreateGameObject("Main").AddComponent<Tarnwick::Main>();
        main->levelComplete = panel;
        main->inputHandler = input;
        main->systemService = service;
        main->cpiTestKit = kit;
        main->RestartButton = restart;
    }

    Engine::Scene& scene() { return runtime.scene(); }
    Engine::PreferenceStore& preferences() { return runtime.runtime().preferences(); }
    Tarnwick::Level* level() { return main->level(); }
    // Gives an empty string while there is no level, so a test can compare names without a null
    // check.
    std::string levelName() { return level() != nullptr ? level()->gameObject().name() : std::string(); }
    std::int64_t physicsSteps() { return Engine::PhysicsWorld::Of(scene()).stepCount(); }
    // A missing key comes back as none rather than a number, which lets a test tell "never saved"
    // from a stored index of 0.
    std::optional<std::int32_t> storedIndex() {
        if (!preferences().HasKey(Tarnwick::Main::levelIndexKey)) {
            return std::nullopt;
        }
        return preferences().GetInt(Tarnwick::Main::levelIndexKey);
    }
    // Copies the messages of exactly this type in the order they were logged; other severities are
    // not included.
    std::vector<std::string> Messages(Engine::LogType type) const {
        std::vector<std::string> found;
        for (const auto& [lineType, message] : logLines) {
            if (lineType == type) {
                found.push_back(message);
            }
        }
        return found;
    }
};

} // namespace GameFlowTest
