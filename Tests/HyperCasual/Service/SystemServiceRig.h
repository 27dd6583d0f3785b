/*
 * Gives each test a whole start of the app in one object. Constructing a ServiceRig registers the
 * fake SDKs, then adds and links the components; Start runs the service's start-up, and the test
 * goes on by stepping the runtime and calling the service. What happened is read back from the
 * events and properties in RecordingAnalytics, from the log lines kept in the rig, and from the
 * text in the preference store. Rigs opened one after the other on the same data directory share
 * what was stored there, while everything in memory starts anew.
 */
#pragma once

#include "Engine/Assets/Resources.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/Resolution/UrpAssets.h"
#include "HyperCasual/Service/RegisterSystemServiceComponents.h"
#include "HyperCasual/Service/SystemService.h"
#include "Sdk/Analytics/AppAnalytics.h"
#include "Tests/HyperCasual/Ads/AdTestScene.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ServiceTest {

// The game's tokens with an interstitial unit, so one key class serves the kit and the ad service.
class ServiceKeys final : public Velkor::HyperCasual::AdKeys {
public:
    std::optional<std::string> MaxInterstitialAdUnitId() const override { return AdTest::kInterstitial; }
    std::optional<std::string> AdjustAppToken() const override { return "apptoken0001"; }
    std::optional<std::string> AdjustEngagementEventToken() const override { return "engage"; }
    std::optional<std::string> AdjustLevelEndEventToken() const override { return "lvlend"; }
    std::optional<std::string> AdjustLevelLoopEventToken() const override { return "lvloop"; }
    std::optional<std::string> AdjustLevelStartEventToken() const override { return "lvlbeg"; }
};

// An app-analytics SDK that answers its dependency check at once and records what reaches it.
class RecordingAnalytics final : public Sdk::IAppAnalytics {
public:
    struct Logged {
        std::string name;
        std::vector<Sdk::Parameter> parameters;
    };

    void CheckAndFixDependenciesAsync(std::function<void(Sdk::DependencyStatus)> onComplete) override {
        onComplete(Sdk::DependencyStatus::Available);
    }
    // A bare event is kept with an empty parameter list, so both overloads fill one list in order
    // of arrival.
    void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    void LogEvent(std::string_view name, std::vector<Sdk::Parameter> parameters) override {
        events.push_back({std::string(name), std::move(parameters)});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        properties.emplace_back(name, value);
    }

    // The result points into events, and logging another event may move that storage. Use the
    // pointers before the service runs on, or copy the parameters out of them.
    std::vector<const Logged*> Named(std::string_view name) const {
        std::vector<const Logged*> found;
        for (const Logged& event : events) {
            if (event.name == name) {
                found.push_back(&event);
            }
        }
        return found;
    }

    std::vector<Logged> events;
    // A list of pairs rather than a map, so that a property sent twice shows up twice and the
    // order of sending can be checked.
    std::vector<std::pair<std::string, std::string>> properties;
};

// An attribution SDK that never hears back about the install.
class SilentAttribution final : public Sdk::IAttribution {
public:
    void Start(Sdk::AttributionConfig) override {}
    void TrackEvent(const Sdk::AttributionEvent&) override {}
    void TrackAdRevenue(const Sdk::AdRevenue&) override {}
    void GetAttribution(Sdk::AttributionCallback) override {}
};

// Three tests with indices 0 to 2. Gamma has a single group, so its outcome is known whatever the
// seed: "Gamma_only". Alpha and Beta depend on the draw.
inline std::vector<Velkor::HyperCasual::AbTestEntryPtr> ThreeTests() {
    using Velkor::HyperCasual::AbTestEntry;
    return {std::make_shared<AbTestEntry>(0, "Alpha", std::vector<std::string>{"a", "b", "c"}),
            std::make_shared<AbTestEntry>(1, "Beta", std::vector<std::string>{"x", "y"}),
            std::make_shared<AbTestEntry>(2, "Gamma", std::vector<std::string>{"only"})};
}

// An aggregate filled with designated initialisers, which must follow the declaration order of the
// fields.
struct RigOptions {
    // Kept between rigs (a restart of the app); none is a fresh install removed at the end.
    std::optional<std::filesystem::path> dataDirectory;
    std::uint32_t seed = 1;
    // Seconds per frame, so 50 frames make one second. The tests derive their expected times from
    // it: 10 frames are 0.2 s.
    double deltaTime = 0.02;
    Engine::RefreshRate refreshRate{60, 1};
    bool attributionAnswers = true;
    // A recording ad SDK with an interstitial always ready, and the ad service over it.
    bool withAds = false;
};

// One start of the app around the system service, as the shipped scene wires it, over recording SDKs:
// the service, the CPI kit with its attribution wrapper and the sound manager on one object.
struct ServiceRig {
    explicit ServiceRig(RigOptions options = {})
        : runtime({.deltaTime = options.deltaTime,
                   .dataDirectory = options.dataDirectory,
                   .seed = options.seed}) {
        Engine::Scene& scene = runtime.scene();
        Engine::Resources& resources = Engine::Resources::Of(scene);
        Velkor::HyperCasual::RegisterSystemServiceComponents(resources);
        scene.FindService<Engine::Screen>()->SetRefreshRate(options.refreshRate);
        // The SDKs and keys go in before any component is added, so a component finds them however
        // early it looks.
        Velkor::HyperCasual::AdKeys::Register<ServiceKeys>(scene);
        // AddService takes the object over and returns it as its interface. The cast back is valid
        // because the object was created in this same expression.
        appAnalytics = &static_cast<RecordingAnalytics&>(
            scene.AddService<Sdk::IAppAnalytics>(std::make_unique<RecordingAnalytics>()));
        if (options.attributionAnswers) {
            attribution = &static_cast<HyperCasualTest::FakeAttribution&>(
                scene.AddService<Sdk::IAttribution>(std::make_unique<HyperCasualTest::FakeAttribution>()));
        } else {
            // The attribution pointer stays null on this path, so a test that turns the answers
            // off must not use it.
            scene.AddService<Sdk::IAttribution>(std::make_unique<SilentAttribution>());
        }
        if (options.withAds) {
            ads = &static_cast<AdTest::FakeAdMediation&>(
                scene.AddService<Sdk::IAdMediation>(std::make_unique<AdTest::FakeAdMediation>(scene.time())));
            ads->interstitialReady = true;
        }
        // The listener captures this, which is why the rig cannot be copied and why the destructor
        // removes it. Messages logged before this point are not in lines.
        log = scene.log().AddListener([this](const std::string& message, const std::string&,
                                             Engine::LogType type) { lines.emplace_back(type, message); });

        Engine::GameObject& services = scene.CreateGameObject("Services");
        service = &services.AddComponent<Velkor::HyperCasual::SystemService>();
        kit = &services.AddComponent<Velkor::HyperCasual::CpiTestKit>();
        adjust = &services.AddComponent<Velkor::HyperCasual::AdjustWrapper>();
        // Start fetches the wrapper through the kit, so this link has to be in place before Start
        // is called.
        kit->adjust = adjust;
        sound = &services.AddComponent<Velkor::HyperCasual::SoundManager>();
        service->soundManager = sound;
        if (options.withAds) {
            service->adService = &services.AddComponent<Velkor::HyperCasual::AdService>();
        }
        service->resolutionSettings.urpAssets = Velkor::HyperCasual::LoadUrpAssets(resources);
    }
    // The members declared after runtime, lines among them, are destroyed before it. Without the
    // removal, a message logged while the runtime shuts down would be appended to a destroyed
    // vector.
    ~ServiceRig() { runtime.scene().log().RemoveListener(log); }
    ServiceRig(const ServiceRig&) = delete;
    ServiceRig& operator=(const ServiceRig&) = delete;

    // The driver's start: ManualStart with the entries, then frames until CoStart has finished.
    void Start(std::vector<Velkor::HyperCasual::AbTestEntryPtr> entries = ThreeTests()) {
        service->ManualStart(kit->GetAdjustWrapper(), std::move(entries), [this] { ++groupAssignments; });
        // The limit of 600 frames, 12 s at the default step, keeps a start that never finishes
        // from hanging the test. Reaching it raises no failure here; the caller's own checks have
        // to show it.
        for (int frame = 0; frame < 600 && !service->coStartFinished(); ++frame) {
            runtime.Step();
        }
    }

    Engine::Scene& scene() { return runtime.scene(); }
    Engine::PreferenceStore& preferences() { return runtime.runtime().preferences(); }
    // Reads the text from the preference store and not the service's record in memory, so a test
    // can tell a saved change from an unsaved one.
    std::string StoredRecord() {
        return preferences().GetString(Velkor::HyperCasual::SystemService::playerPrefsSaveDataKey);
    }
    // Counts the lines of one type that contain the text anywhere, so a test may give just the
    // telling part of a message.
    std::size_t Count(Engine::LogType type, std::string_view text) const {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first == type && line.second.find(text) != std::string::npos;
        }));
    }

    Engine::TestRuntime runtime;
    RecordingAnalytics* appAnalytics = nullptr;
    HyperCasualTest::FakeAttribution* attribution = nullptr;
    AdTest::FakeAdMediation* ads = nullptr;
    Velkor::HyperCasual::SystemService* service = nullptr;
    Velkor::HyperCasual::CpiTestKit* kit = nullptr;
    Velkor::HyperCasual::AdjustWrapper* adjust = nullptr;
    Velkor::HyperCasual::SoundManager* sound = nullptr;
    int groupAssignments = 0;
    std::vector<std::pair<Engine::LogType, std::string>> lines;
    Engine::Log::ListenerId log = 0;
};

// A parameter's value as a double (float and integer parameters alike).
inline double Number(const Sdk::Parameter& parameter) {
    if (const auto* value = std::get_if<double>(&parameter.value)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&parameter.value)) {
        return static_cast<double>(*value);
    }
    // Neither number type is held. NaN fails an EXPECT_NEAR, so a text value cannot pass for a
    // number there.
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace ServiceTest
