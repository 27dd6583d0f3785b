#pragma once

#include "Engine/Core/Log.h"
#include "Engine/UI/RectLayout.h"
#include "Sdk/Ads/AdMediation.h"
#include "Sdk/Ads/LocalAdScreens.h"
#include "Sdk/Ads/LocalAdSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Sdk {

class EventStore;
class MainThreadQueue;

// Ad mediation on the desktop, behaving like a real service in its test mode: initialisation finishes
// after a delay; loads finish after a latency and fill at a rate (offline, every load fails); a shown
// full-screen ad is a test screen over the game that pays its eCPM when it appears, reports presses on
// its body as clicks (only presses that began on it, after its first half second) and closes with its
// close button; a rewarded ad grants its reward once it has
// played to its end; a shown banner pays per impression and refreshes. Everything runs on the main
// thread: time advances once per frame (unscaled frame time, the same with or without a window) and
// every notification goes through the main-thread queue. Impressions, clicks, rewards and closes also
// go into the event store, when there is one (sdk "ads").
class LocalAdMediation final : public IAdMediation {
public:
    // `scene`, `queue` and `store` must outlive this object.
    LocalAdMediation(Engine::Scene& scene, MainThreadQueue& queue, Engine::LogSink log = {},
                     LocalAdSettings settings = {}, EventStore* store = nullptr);
    ~LocalAdMediation() override;
    LocalAdMediation(const LocalAdMediation&) = delete;
    LocalAdMediation& operator=(const LocalAdMediation&) = delete;

    // Adds one to `scene` as its Sdk::IAdMediation service, over the scene's queue, log and event store
    // (when the scene has one). Install it after the queue and the store, so it goes before them.
    static LocalAdMediation& Install(Engine::Scene& scene, LocalAdSettings settings = {});
    // The scene's mediation service when it is a local one.
    static LocalAdMediation* Find(const Engine::Scene& scene);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    std::optional<AdSdkConfiguration> GetSdkConfiguration() const override;

    AdSubscriptionId Subscribe(AdNotificationKind kind, AdHandler handler) override;
    void Unsubscribe(AdSubscriptionId id) override;

    void CreateBanner(const std::string& adUnitIdentifier, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitIdentifier, float red, float green, float blue,
                                  float alpha) override;
    void ShowBanner(const std::string& adUnitIdentifier) override;
    void HideBanner(const std::string& adUnitIdentifier) override;

    void LoadInterstitial(const std::string& adUnitIdentifier) override;
    bool IsInterstitialReady(const std::string& adUnitIdentifier) const override;
    void ShowInterstitial(const std::string& adUnitIdentifier, const std::optional<std::string>& placement,
                          const std::optional<std::string>& customData) override;

    void LoadRewardedAd(const std::string& adUnitIdentifier) override;
    bool IsRewardedAdReady(const std::string& adUnitIdentifier) const override;
    void ShowRewardedAd(const std::string& adUnitIdentifier, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) override;

    void ShowMediationDebugger() override;
    void ShowCreativeDebugger() override;

    const LocalAdSettings& settings() const { return settings_; }
    // The country the configuration reports from now on (the executable's --country).
    void SetCountryCode(std::optional<std::string> countryCode) {
        settings_.countryCode = std::move(countryCode);
    }

    // For the autoplay bot and tests: what is on screen, and where to press (output pixels, origin
    // bottom-left). The close button's rectangle exists only once the ad can be closed.
    std::optional<AdFormat> ShowingFullScreenFormat() const;
    std::optional<Engine::UiRect> CloseButtonScreenRect() const;
    std::optional<Engine::UiRect> AdBodyScreenRect() const;
    std::optional<Engine::UiRect> BannerScreenRect() const;
    bool DebuggerShowing() const { return debugger_ != nullptr; }
    std::string DebuggerListing() const;
    std::optional<Engine::UiRect> DebuggerCloseButtonScreenRect() const;

    // Error codes of load and display failures.
    static constexpr std::int32_t kErrorNoFill = 204;
    static constexpr std::int32_t kErrorNoConnection = -1009;
    static constexpr std::int32_t kErrorNotInitialized = -5601;
    static constexpr std::int32_t kErrorNotReady = -24;
    static constexpr std::int32_t kErrorAlreadyShowing = -23;
    static constexpr std::int32_t kErrorDisplayFailed = -4205;

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        std::string id;
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        double loadTimer = 0.0; // seconds until the outstanding load finishes
        std::int32_t loads = 0;
        std::int32_t fills = 0;
        std::int32_t failures = 0;
        std::int32_t impressions = 0;
        std::optional<AdError> lastError;
        // Banner only.
        bool bannerCreated = false;
        bool bannerShown = false;
        bool bannerHasAd = false;
        bool impressionCounted = false;
        double refreshTimer = 0.0;
        std::unique_ptr<BannerView> bannerView;
    };
    struct Showing {
        std::string unitId;
        AdInfo info;
        double elapsed = 0.0;
        double closeAfter = 0.0;
        bool rewardGranted = false;
        std::unique_ptr<FullScreenAdView> view;
    };
    struct Subscription {
        AdSubscriptionId id;
        AdNotificationKind kind;
        AdHandler handler;
    };

    void Tick(double deltaSeconds);
    void TickLoad(Unit& unit, double deltaSeconds);
    void FinishLoad(Unit& unit);
    void TickBanner(Unit& unit, double deltaSeconds);
    void TickShowing(double deltaSeconds);
    void UpdateDebugger();

    Unit& UnitFor(const std::string& id, AdFormat format);
    const Unit* FindUnit(const std::string& id) const;
    void Load(const std::string& id, AdFormat format);
    void Show(const std::string& id, AdFormat format, const std::optional<std::string>& placement);
    void BannerImpression(Unit& unit);
    void OnBodyPress();
    void OnClosePress();
    const LocalFullScreenSettings& FullScreenSettings(AdFormat format) const;
    AdInfo MakeInfo(const Unit& unit, const std::optional<std::string>& placement, double ecpm);
    bool Draw(double rate);

    void Post(AdNotificationKind kind, const std::string& unitId, AdInfo info,
              std::optional<AdError> error = {}, std::optional<AdReward> reward = {});
    void Deliver(const AdNotification& notification);
    void Record(const std::string& kind, const AdInfo& info);
    std::string MediationListing() const;
    std::string CreativeListing() const;

    Engine::Scene& scene_;
    MainThreadQueue& queue_;
    Engine::LogSink log_;
    LocalAdSettings settings_;
    EventStore* store_;
    std::mt19937 random_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initTimer_ = 0.0;
    std::map<std::string, Unit> units_;
    std::optional<Showing> showing_;
    std::map<AdFormat, AdInfo> lastShown_;
    std::int32_t creativeCounter_ = 0;
    std::vector<Subscription> subscriptions_;
    AdSubscriptionId nextSubscription_ = 1;
    enum class DebuggerKind { Mediation, Creative };
    DebuggerKind debuggerKind_ = DebuggerKind::Mediation;
    std::unique_ptr<DebuggerView> debugger_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Sdk
