#pragma once

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "Sdk/Ads/LocalAdMediation.h"
#include "Sdk/Screens/ScreenBuilder.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"
#include "Tests/Sdk/LocalScreenScene.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace AdTest {

inline const std::string kInterstitial = "0123456789abcdef";
inline const std::string kRewarded = "fedcba9876543210";
inline const std::string kBanner = "00112233aabbccdd";

// Keys with the ad units a test wants (absent unless set).
class UnitKeys final : public Velkor::HyperCasual::AdKeys {
public:
    // Sets the three units at once. A test that needs one missing builds a `UnitKeys` itself and
    // leaves that field empty, so its getter returns nullopt.
    static std::unique_ptr<Velkor::HyperCasual::AdKeys> All() {
        auto keys = std::make_unique<UnitKeys>();
        keys->interstitial = kInterstitial;
        keys->rewarded = kRewarded;
        keys->banner = kBanner;
        return keys;
    }
    std::optional<std::string> MaxInterstitialAdUnitId() const override { return interstitial; }
    std::optional<std::string> MaxRewardedAdUnitId() const override { return rewarded; }
    std::optional<std::string> MaxBannerAdUnitId() const override { return banner; }

    std::optional<std::string> interstitial;
    std::optional<std::string> rewarded;
    std::optional<std::string> banner;
};

// An ad-mediation SDK the test drives: it records every call with the time it came, answers readiness
// as told, and delivers notifications when the test raises them.
class FakeAdMediation final : public Sdk::IAdMediation {
public:
    struct Call {
        std::string name;
        std::string unit;
        // Unscaled time in seconds, so intervals between calls do not depend on the time scale.
        double time;
    };

    // Keeps a reference to the clock, which must therefore outlive the fake.
    explicit FakeAdMediation(const Engine::Time& time) : time_(time) {}

    // The call is recorded before the throw, so a refused start still counts as an attempt.
    // `initialized` is not touched here: it is a separate switch that the test sets.
    void Initialize() override {
        Record("Initialize");
        if (initializeThrows) {
            throw std::runtime_error("the SDK refuses to start");
        }
    }
    bool IsInitialized() const override { return initialized; }
    std::optional<Sdk::AdSdkConfiguration> GetSdkConfiguration() const override { return configuration; }
    Sdk::AdSubscriptionId Subscribe(Sdk::AdNotificationKind kind, Sdk::AdHandler handler) override {
        // Ids start at 1 and only grow, so an id is not handed out again after `Unsubscribe`, and
        // a stale one cannot remove a newer handler.
        handlers_[next_] = {kind, std::move(handler)};
        return next_++;
    }
    void Unsubscribe(Sdk::AdSubscriptionId id) override { handlers_.erase(id); }
    void CreateBanner(const std::string& unit, Sdk::BannerPosition) override { Record("CreateBanner", unit); }
    void SetBannerBackgroundColor(const std::string& unit, float, float, float, float) override {
        Record("SetBannerBackgroundColor", unit);
    }
    void ShowBanner(const std::string& unit) override { Record("ShowBanner", unit); }
    void HideBanner(const std::string& unit) override { Record("HideBanner", unit); }
    void LoadInterstitial(const std::string& unit) override { Record("LoadInterstitial", unit); }
    bool IsInterstitialReady(const std::string& unit) const override {
        // The interface makes this query const, yet polls have to be recorded too, so that `Times`
        // can show how often the service asks. The cast is valid as long as the fake itself is not
        // declared const.
        const_cast<FakeAdMediation*>(this)->Record("IsInterstitialReady", unit);
        return interstitialReady;
    }
    // Only records the request and raises nothing. The ad counts as open until the test raises a
    // hidden or failed notification.
    void ShowInterstitial(const std::string& unit, const std::optional<std::string>&,
                          const std::optional<std::string>&) override {
        Record("ShowInterstitial", unit);
    }
    void LoadRewardedAd(const std::string& unit) override { Record("LoadRewardedAd", unit); }
    bool IsRewardedAdReady(const std::string& unit) const override {
        const_cast<FakeAdMediation*>(this)->Record("IsRewardedAdReady", unit);
        return rewardedReady;
    }
    void ShowRewardedAd(const std::string& unit, const std::optional<std::string>&,
                        const std::optional<std::string>&) override {
        Record("ShowRewardedAd", unit);
    }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }
    void ShowCreativeDebugger() override { Record("ShowCreativeDebugger"); }

    // Delivers a notification to its subscribers now, as the main-thread queue would.
    void Raise(Sdk::AdNotificationKind kind, const std::string& unit = kInterstitial, double revenue = 0.0) {
        // Handlers run synchronously inside this call. The unit defaults to the interstitial one,
        // so a test of another format has to pass its own unit.
        Sdk::AdNotification notification;
        notification.kind = kind;
        notification.adUnitIdentifier = unit;
        notification.info.adUnitIdentifier = unit;
        notification.info.networkName = "FakeNetwork";
        notification.info.placement = "sdk_placement";
        notification.info.revenue = revenue;
        // The matching ids are gathered first because a handler may subscribe or unsubscribe while
        // it runs, which would change the map under the loop. A handler added during delivery does
        // not get this notification.
        std::vector<Sdk::AdSubscriptionId> ids;
        for (const auto& [id, entry] : handlers_) {
            if (entry.first == kind) {
                ids.push_back(id);
            }
        }
        for (const auto id : ids) {
            // Looked up again, so a handler that an earlier one has just unsubscribed is skipped.
            if (const auto found = handlers_.find(id); found != handlers_.end()) {
                // A copy, because a handler that unsubscribes itself erases its map entry, and the
                // function must not be destroyed while it is running.
                const Sdk::AdHandler handler = found->second.second;
                handler(notification);
            }
        }
    }
    std::size_t Subscribers(Sdk::AdNotificationKind kind) const {
        return static_cast<std::size_t>(
            std::count_if(handlers_.begin(), handlers_.end(),
                          [kind](const auto& entry) { return entry.second.first == kind; }));
    }
    // Call times in the order of the calls; subtracting neighbours gives the intervals between
    // retries or polls.
    std::vector<double> Times(const std::string& name) const {
        std::vector<double> times;
        for (const Call& call : calls) {
            if (call.name == name) {
                times.push_back(call.time);
            }
        }
        return times;
    }
    std::size_t Count(const std::string& name) const { return Times(name).size(); }

    bool initializeThrows = false;
    // True from the start, so a service that asks finds the SDK initialized unless the test clears
    // this first.
    bool initialized = true;
    std::optional<Sdk::AdSdkConfiguration> configuration = Sdk::AdSdkConfiguration{std::string("US")};
    bool interstitialReady = false;
    bool rewardedReady = false;
    // Grows for the whole life of the fake. A test that wants only later calls compares counts
    // from before and after, or clears the list.
    std::vector<Call> calls;

private:
    void Record(std::string name, std::string unit = {}) {
        calls.push_back({std::move(name), std::move(unit), time_.unscaledTime()});
    }

    const Engine::Time& time_;
    std::map<Sdk::AdSubscriptionId, std::pair<Sdk::AdNotificationKind, Sdk::AdHandler>> handlers_;
    Sdk::AdSubscriptionId next_ = 1;
};

// Runs a function in every frame update, as the system service's per-frame step does.
class FrameStep final : public Engine::Behaviour {
public:
    void Update() override {
        // Calling an empty `std::function` throws, so frames before a step is assigned do nothing.
        if (step) {
            step();
        }
    }
    std::function<void()> step;
};

// The ad service as the system service runs it: an analytics queue over a recording attribution SDK
// and a ready app-analytics wrapper, an emergency button on an overlay canvas, and a per-frame step
// that updates the service and the queue. The test installs an SDK, then starts the service.
struct AdScene : SdkTest::LocalScreenScene {
    // The order matters: the attribution fake is registered before the wrapper is started, and the
    // wrapper exists before the analytics queue that takes a reference to it.
    explicit AdScene(std::optional<std::filesystem::path> dataDirectory = std::nullopt)
        : SdkTest::LocalScreenScene(std::move(dataDirectory)) {
        Velkor::HyperCasual::AdKeys::Register<HyperCasualTest::TestKeys>(scene);
        // `AddService` hands back the interface; the downcast is valid because the object was
        // created as a `FakeAttribution` in the same expression.
        attribution = &static_cast<HyperCasualTest::FakeAttribution&>(
            scene.AddService<Sdk::IAttribution>(std::make_unique<HyperCasualTest::FakeAttribution>()));
        adjust = &scene.CreateGameObject("Adjust").AddComponent<Velkor::HyperCasual::AdjustWrapper>();
        adjust->ManualStart();
        analytics = std::make_unique<Velkor::HyperCasual::Analytics>(*adjust, scene.log());
        // Marks the fake as past its start-up, before the queue is given it.
        firebase.initializing = false;
        firebase.ready = true;
        analytics->SetFirebase(firebase);
        // Collects messages from here on; whatever was logged by the lines above is not in `log`.
        logListener = scene.log().AddListener(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                log.push_back({type, message});
            });

        // The emergency button from its template, on the system service's overlay canvas.
        Engine::Canvas& overlay = Sdk::CreateScreenCanvas(scene, "Overlay", 100);
        const auto buttonTemplate =
            Engine::Resources::Of(scene).Load<Engine::Template>("Velkor/Prefabs/EmergencyNextButton");
        emergencyButton =
            scene.Instantiate(*buttonTemplate, &overlay.transform()).GetComponent<Engine::Button>();
        ads = &scene.CreateGameObject("AdService").AddComponent<Velkor::HyperCasual::AdService>();
        ads->emergencyNextButton = emergencyButton;
        frameStep = &scene.CreateGameObject("SystemService").AddComponent<FrameStep>();
        // Captures `this`, so the scene object must stay at its address. The queue comes second,
        // so an event the service adds in its update is already there when the queue is updated in
        // the same frame.
        frameStep->step = [this] {
            ads->ManualUpdate();
            analytics->ManualUpdate();
        };
    }

    // The listener writes into `log`, so it is removed here, before the members are destroyed.
    ~AdScene() { scene.log().RemoveListener(logListener); }
    // A copy would share the listener id and the raw pointers, while the listener and the frame
    // step would still refer to the first object.
    AdScene(const AdScene&) = delete;
    AdScene& operator=(const AdScene&) = delete;

    // The scene owns the fake; the reference is valid only while the scene keeps the service.
    FakeAdMediation& UseFake() {
        return static_cast<FakeAdMediation&>(
            scene.AddService<Sdk::IAdMediation>(std::make_unique<FakeAdMediation>(scene.time())));
    }
    Sdk::LocalAdMediation& UseLocal(Sdk::LocalAdSettings settings) {
        return Sdk::LocalAdMediation::Install(scene, std::move(settings));
    }

    // Runs CoStart until the service is ready.
    void Start(std::unique_ptr<Velkor::HyperCasual::AdKeys> keys = UnitKeys::All()) {
        frameStep->StartRoutine(ads->CoStart(adjust, *analytics, std::move(keys)));
        // The limit of 600 frames turns a service that never gets ready into a failed test instead
        // of an endless loop.
        for (int frame = 0; frame < 600 && !ads->Ready(); ++frame) {
            runtime.Step();
        }
        // A failed ASSERT leaves only this function. The calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(ads->Ready());
    }
    // Started on the frame-step object, which thus owns the routine. Pass the returned id to
    // `Running` to see whether it has ended.
    Engine::RoutineId Run(Engine::Routine routine) { return frameStep->StartRoutine(std::move(routine)); }
    bool Running(Engine::RoutineId id) const { return scene.routines().IsRunning(id); }

    // Names of the custom events that reached the app-analytics wrapper, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& event : firebase.events) {
            // An event without a custom name gives an empty string, so positions here match those
            // in `firebase.events`.
            names.push_back(event.CustomName().value_or(""));
        }
        return names;
    }
    std::size_t EventCount(const std::string& name) const {
        const auto names = Events();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    // Messages of one log type, in the order they were logged.
    std::vector<std::string> Lines(Engine::LogType type) const {
        std::vector<std::string> lines;
        for (const auto& [lineType, message] : log) {
            if (lineType == type) {
                lines.push_back(message);
            }
        }
        return lines;
    }
    // The info lines that begin with `prefix`, in order.
    std::vector<std::string> InfoLines(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const auto& line : Lines(Engine::LogType::Log)) {
            if (line.starts_with(prefix)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Reads the button's own active flag, not that of its parents.
    bool EmergencyButtonShown() const { return emergencyButton->gameObject().activeSelf(); }

    // The raw pointers here are borrowed from the scene, which owns the objects. `analytics` is
    // owned by this struct and, being declared after `firebase`, is destroyed before it.
    HyperCasualTest::FakeAttribution* attribution = nullptr;
    Velkor::HyperCasual::AdjustWrapper* adjust = nullptr;
    HyperCasualTest::FakeFirebase firebase;
    std::unique_ptr<Velkor::HyperCasual::Analytics> analytics;
    Engine::Button* emergencyButton = nullptr;
    Velkor::HyperCasual::AdService* ads = nullptr;
    FrameStep* frameStep = nullptr;
    std::vector<std::pair<Engine::LogType, std::string>> log;
    Engine::Log::ListenerId logListener = 0;
};

} // namespace AdTest
