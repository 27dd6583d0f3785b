#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/UI/Button.h"
#include "HyperCasual/AdKeys/AdKeys.h"
#include "HyperCasual/Ads/AdLoadTimer.h"
#include "Sdk/Ads/AdMediation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

class AdjustWrapper;
class Analytics;

// Stands between the system service and the ad-mediation SDK (the scene's Sdk::IAdMediation): starts
// the SDK, keeps an interstitial loaded, loads a rewarded ad on request, retries failed loads after 2,
// 4, 8, 16, 32 and then 64 seconds, shows the banner at the bottom, shows full-screen ads and waits
// for them to close (offering an emergency next button when one does not), and reports clicks, revenue
// and display failures to the analytics queue.
//
// A full-screen ad's click is counted only when the SDK reports it at least kMinShownBeforeClick seconds
// after the ad was asked for: no press that began in the ad's first half second is the player's choice
// (the SDK should ignore such presses itself; an SDK that does not must not make them invalid clicks).
//
// Inert until CoStart has finished; then the system service calls ManualUpdate once per frame. SDK
// notifications arrive on the main thread between frames. Without an SDK, or when it fails to start,
// the service runs without ads.
class AdService : public Engine::Behaviour {
public:
    static constexpr double kMinShownBeforeClick = 0.5;

    // Editor-set.
    float emergencyNextButtonWaitTime = 5.0f; // seconds on screen before the emergency button shows
    float checkLoadStateInterval = 1.0f;      // seconds between readiness polls
    Engine::Ref<Engine::Button> emergencyNextButton;

    template <class V>
    void Fields(V& v) {
        v("emergencyNextButtonWaitTime", emergencyNextButtonWaitTime);
        v("checkLoadStateInterval", checkLoadStateInterval);
        v("emergencyNextButton", emergencyNextButton);
    }

    // Start-up: takes the queue and the keys, hides the emergency button, initialises the SDK and sets
    // up its notifications. The attribution wrapper (may be none) is told once the SDK is up. The
    // queue must outlive the service.
    Engine::Routine CoStart(Engine::Ref<AdjustWrapper> adjust, Analytics& analytics,
                            std::unique_ptr<AdKeys> adKeys);
    void ManualUpdate();

    // Shows one ad if one is ready and waits until it is closed, fails to display or is skipped.
    Engine::Routine CoShowInterstitial(std::optional<std::string> placement);
    Engine::Routine CoShowRewarded();

    // Asks for a rewarded ad unless one is ready or loading. Ignored in an app without a rewarded unit,
    // where a request would stay outstanding for good and hold back the interstitial's countdown.
    void LoadRewarded();
    // Hides the banner at the next update.
    void HideBanner() { bannerDisableRequested_ = true; }
    void ShowMediationDebugger();
    void ShowCreativeDebugger();

    bool Playing() const { return playing_; }
    bool LastAdShown() const { return lastAdShown_; }
    bool LastRewardedReceived() const { return lastRewardedReceived_; }
    bool IsInChina() const { return isInChina_; }
    bool InterstitialReady() const { return AdLoadTimer::IsReady(interstitialLoadTimer_); }
    bool RewardedReady() const { return AdLoadTimer::IsReady(rewardedLoadTimer_); }
    // The emergency button is on screen.
    bool AnyVisible() const;

    // The load timers (see AdLoadTimer) and start-up state, for the system service and tests.
    float InterstitialLoadTimer() const { return interstitialLoadTimer_; }
    float RewardedLoadTimer() const { return rewardedLoadTimer_; }
    bool Ready() const { return ready_; }

    void OnDestroy() override;

private:
    Engine::Routine CoInitializeMaxSdk();
    void SetupMaxSdkCallbacks();
    void ProcessMaxSdkConfiguration();
    void LoadInterstitialInternal();
    void LoadRewardedInternal();
    bool InterstitialReadyInternal();
    bool RewardedReadyInternal();
    Engine::Routine CoWaitAd();
    void OnClicked(const std::string& placement);
    // Counts the shown full-screen ad's first click that is consistent with the press rule.
    void OnFullScreenClicked(const std::string& placement);
    void OnRevenuePaid(const std::string& placement, const Sdk::AdInfo& info);

    void OnInterstitialLoadFailed();
    void OnRewardedLoadFailed();
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();
    void OnRewardedHidden();
    void OnRewardedDisplayFailed();
    void OnEmergencyButton();
    void SetEmergencyButtonActive(bool active);

    void Subscribe(Sdk::AdNotificationKind kind, void (AdService::*handler)(const Sdk::AdNotification&));
    void HandleInterstitialClicked(const Sdk::AdNotification& notification);
    void HandleRewardedClicked(const Sdk::AdNotification& notification);
    void HandleBannerClicked(const Sdk::AdNotification& notification);
    void HandleInterstitialRevenue(const Sdk::AdNotification& notification);
    void HandleRewardedRevenue(const Sdk::AdNotification& notification);
    void HandleBannerRevenue(const Sdk::AdNotification& notification);
    void HandleBannerLoaded(const Sdk::AdNotification& notification);

    const std::optional<std::string>& InterstitialUnit() const;
    const std::optional<std::string>& RewardedUnit() const;
    const std::optional<std::string>& BannerUnit() const;

    bool playing_ = false;
    bool lastAdShown_ = false;
    bool lastRewardedReceived_ = false;
    bool isInChina_ = false;
    Analytics* analytics_ = nullptr; // the system service's
    Engine::Ref<AdjustWrapper> adjust_;
    std::unique_ptr<AdKeys> adKeys_;
    std::optional<std::string> interstitialUnit_;
    std::optional<std::string> rewardedUnit_;
    std::optional<std::string> bannerUnit_;
    bool ready_ = false;
    std::int32_t interstitialLoadFailCount_ = 0;
    std::int32_t rewardedLoadFailCount_ = 0;
    float interstitialLoadTimer_ = AdLoadTimer::Loading;
    float rewardedLoadTimer_ = AdLoadTimer::Loading;
    float loadStateCheckTimer_ = 0.0f;
    bool bannerDisableRequested_ = false;
    bool currentBannerClicked_ = false;
    bool currentFullScreenAdClicked_ = false;
    // Unscaled time at which the current full-screen ad was asked for; none before the first.
    std::optional<double> fullScreenShownAt_;

    Sdk::IAdMediation* sdk_ = nullptr; // the scene's service, found by CoStart
    std::vector<Sdk::AdSubscriptionId> subscriptions_;
    std::optional<Sdk::AdSubscriptionId> bannerLoadedSubscription_;
};

} // namespace Velkor::HyperCasual
