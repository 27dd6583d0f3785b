/*
 * Runs banner, interstitial and rewarded ads through the mediation SDK, with one float per
 * full-screen format holding its load state. CoStart reads the unit identifiers, brings up the SDK
 * and sets ready_; until then ManualUpdate does nothing. ManualUpdate counts down delays, sends
 * load requests and polls for finished loads. CoShowInterstitial and CoShowRewarded need a ready
 * timer, set playing_ and wait until a hidden or display-failed notification or the emergency
 * button clears it. Those notifications also set the timer that decides on the next load.
 */
#include "HyperCasual/Ads/AdService.h"

#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/Scene.h"
#include "Engine/UI/Button.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <stdexcept>

namespace Velkor::HyperCasual {

namespace {
using Kind = Sdk::AdNotificationKind;

// An identifier that is absent or empty means the game has no such unit.
std::optional<std::string> UnitOrNone(std::optional<std::string> unit) {
    if (unit && unit->empty()) {
        return std::nullopt;
    }
    return unit;
}

// 2, 4, 8, 16, 32, then 64 seconds for every further failure.
float RetryDelay(std::int32_t failCount) {
    // Callers raise the count first, so the first failure passes 1 and waits 2 seconds. The cap at
    // 6 stops the delay at 64, well inside the range that reads as waiting.
    return std::ldexp(1.0f, std::min(failCount, 6));
}
} // namespace

Engine::Routine AdService::CoStart(Engine::Ref<AdjustWrapper> adjustWrapper, Analytics& analyticsQueue,
                                   std::unique_ptr<AdKeys> keys) {
    analytics_ = &analyticsQueue;
    adjust_ = adjustWrapper;
    adKeys_ = std::move(keys);
    if (adKeys_) {
        interstitialUnit_ = UnitOrNone(adKeys_->MaxInterstitialAdUnitId());
        rewardedUnit_ = UnitOrNone(adKeys_->MaxRewardedAdUnitId());
        bannerUnit_ = UnitOrNone(adKeys_->MaxBannerAdUnitId());
    }
    loadStateCheckTimer_ = checkLoadStateInterval;
    // Rewarded ads load only after LoadRewarded asks for one, whereas SetupMaxSdkCallbacks queues
    // the first interstitial by itself.
    rewardedLoadTimer_ = AdLoadTimer::Idle;

    if (Engine::Button* button = emergencyNextButton.get()) {
        // The listener holds a Ref instead of a bare pointer, so a click after the service is gone
        // does nothing.
        button->onClick().AddListener([self = Engine::Ref<AdService>(this)] {
            if (AdService* service = self.get()) {
                service->OnEmergencyButton();
            }
        });
    }
    SetEmergencyButtonActive(false);

    // The service can be destroyed while the routine is suspended. This Ref lives in the routine
    // itself, so it can be tested afterwards without touching a member.
    const Engine::Ref<AdService> self(this);
    co_await CoInitializeMaxSdk();
    if (self) {
        // Also reached when no SDK could be started, so code called from ManualUpdate has to test
        // sdk_ itself.
        ready_ = true;
    }
}

Engine::Routine AdService::CoInitializeMaxSdk() {
    sdk_ = scene().FindService<Sdk::IAdMediation>();
    if (sdk_ == nullptr) {
        scene().log().Error("AdService: no ad-mediation SDK; running without ads");
        co_return;
    }
    bool started = false;
    try {
        sdk_->Initialize();
        started = true;
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
    if (!started) {
        sdk_ = nullptr; // no ads for this run
        co_return;
    }
    const Engine::Ref<AdService> self(this);
    // Polls once per frame without a time limit, and ready_ stays false meanwhile. The Ref is
    // tested before the loop reads sdk_ again, since that is a member.
    while (!sdk_->IsInitialized()) {
        co_await Engine::NextFrame();
        if (!self) {
            co_return;
        }
    }
    // An exception here is logged but sdk_ is kept: subscriptions already made stay in force and
    // the remaining steps are skipped. A configuration without a country code, for example, skips
    // the CheckNewAttStatus call while ads go on.
    try {
        SetupMaxSdkCallbacks();
        ProcessMaxSdkConfiguration();
        if (AdjustWrapper* wrapper = adjust_.get()) {
            wrapper->CheckNewAttStatus();
        }
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
}

// The handler captures a bare this, so the id has to be recorded in subscriptions_ for OnDestroy
// to remove it in time.
void AdService::Subscribe(Sdk::AdNotificationKind kind,
                          void (AdService::*handler)(const Sdk::AdNotification&)) {
    subscriptions_.push_back(sdk_->Subscribe(
        kind, [this, handler](const Sdk::AdNotification& notification) { (this->*handler)(notification); }));
}

void AdService::SetupMaxSdkCallbacks() {
    if (const auto& unit = BannerUnit()) {
        Subscribe(Kind::BannerRevenuePaid, &AdService::HandleBannerRevenue);
        Subscribe(Kind::BannerClicked, &AdService::HandleBannerClicked);
        Subscribe(Kind::BannerLoaded, &AdService::HandleBannerLoaded);
        // Takes the id that the Subscribe call just above appended, so nothing may be subscribed
        // between the two. HandleBannerLoaded uses it to remove itself. The handlers are in place
        // before the banner is created, so its first load is not missed.
        bannerLoadedSubscription_ = subscriptions_.back();
        sdk_->CreateBanner(*unit, Sdk::BannerPosition::BottomCenter);
        sdk_->SetBannerBackgroundColor(*unit, 0.75f, 0.75f, 0.75f, 0.75f);
    }
    if (InterstitialUnit()) {
        subscriptions_.push_back(sdk_->Subscribe(Kind::InterstitialDisplayFailed,
                                                 [this](const auto&) { OnInterstitialDisplayFailed(); }));
        subscriptions_.push_back(
            sdk_->Subscribe(Kind::InterstitialHidden, [this](const auto&) { OnInterstitialHidden(); }));
        Subscribe(Kind::InterstitialRevenuePaid, &AdService::HandleInterstitialRevenue);
        subscriptions_.push_back(sdk_->Subscribe(Kind::InterstitialLoadFailed,
                                                 [this](const auto&) { OnInterstitialLoadFailed(); }));
        Subscribe(Kind::InterstitialClicked, &AdService::HandleInterstitialClicked);
        // Queues the first interstitial load; it goes out once ready_ is set and no rewarded load
        // is queued.
        interstitialLoadTimer_ = AdLoadTimer::RequestSoon;
    }
    if (RewardedUnit()) {
        subscriptions_.push_back(
            sdk_->Subscribe(Kind::RewardedDisplayFailed, [this](const auto&) { OnRewardedDisplayFailed(); }));
        subscriptions_.push_back(
            sdk_->Subscribe(Kind::RewardedHidden, [this](const auto&) { OnRewardedHidden(); }));
        Subscribe(Kind::RewardedRevenuePaid, &AdService::HandleRewardedRevenue);
        // The reward is only noted here; OnRewardedHidden and OnRewardedDisplayFailed read the
        // flag to choose the next load state.
        subscriptions_.push_back(sdk_->Subscribe(Kind::RewardedRewardReceived,
                                                 [this](const auto&) { lastRewardedReceived_ = true; }));
        subscriptions_.push_back(
            sdk_->Subscribe(Kind::RewardedLoadFailed, [this](const auto&) { OnRewardedLoadFailed(); }));
        Subscribe(Kind::RewardedClicked, &AdService::HandleRewardedClicked);
    }
}

void AdService::ProcessMaxSdkConfiguration() {
    const std::optional<Sdk::AdSdkConfiguration> configuration = sdk_->GetSdkConfiguration();
    if (!configuration || !configuration->countryCode) {
        throw std::runtime_error("AdService: the ad SDK's configuration has no country code");
    }
    // Works on an upper-case copy so that "cn" matches as "CN". The unsigned char parameter
    // matters because toupper is undefined for negative values.
    std::string country = *configuration->countryCode;
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // These are substring tests: "CHN" and "CHINA" do not contain "CN", so each form needs its
    // own.
    isInChina_ = country.find("CN") != std::string::npos || country.find("CHN") != std::string::npos ||
                 country.find("CHINA") != std::string::npos;
}

void AdService::ManualUpdate() {
    if (!ready_) {
        return;
    }
    // Unscaled time keeps load delays running at their normal rate when game time is slowed or
    // paused.
    const float dt = scene().time().unscaledDeltaTime();

    // A rewarded load that is due or outstanding holds back the interstitial's countdown.
    if (AdLoadTimer::IsQueued(rewardedLoadTimer_)) {
        // An outstanding load enters the outer branch but counts nothing down. A retry delay is
        // queued too, so after a sixth rewarded failure in a row the interstitial countdown also
        // stands still for those 64 seconds.
        if (AdLoadTimer::IsWaiting(rewardedLoadTimer_)) {
            rewardedLoadTimer_ -= dt;
            // A timer at or just below 0 already reads as loading, so the request must go out in
            // this same update. LoadRewardedInternal then sets the timer to exactly 0 or to a
            // retry delay.
            if (rewardedLoadTimer_ <= 0.0f) {
                LoadRewardedInternal();
            }
        }
    } else if (AdLoadTimer::IsWaiting(interstitialLoadTimer_)) {
        interstitialLoadTimer_ -= dt;
        if (interstitialLoadTimer_ <= 0.0f) {
            LoadInterstitialInternal();
        }
    }

    loadStateCheckTimer_ -= dt;
    // No loaded notification is subscribed for full-screen ads, so a finished load is found by
    // asking the SDK here, about one interval late at worst.
    if (loadStateCheckTimer_ <= 0.0f) {
        if (AdLoadTimer::IsLoading(rewardedLoadTimer_)) {
            RewardedReadyInternal();
        }
        if (AdLoadTimer::IsLoading(interstitialLoadTimer_)) {
            InterstitialReadyInternal();
        }
        loadStateCheckTimer_ = checkLoadStateInterval;
    }

    // The request stays pending until the keys and a banner unit are known; after that it is
    // dropped even when there is no SDK to hide anything.
    if (bannerDisableRequested_ && adKeys_ && BannerUnit()) {
        if (sdk_ != nullptr) {
            sdk_->HideBanner(*BannerUnit());
        }
        bannerDisableRequested_ = false;
    }
}

void AdService::LoadInterstitialInternal() {
    // Being offline counts as a failure, but the count is reset first. OnInterstitialLoadFailed
    // raises it to 1, so the retry comes every 2 seconds and does not back off.
    if (scene().application().internetReachability() == Engine::NetworkReachability::NotReachable) {
        interstitialLoadFailCount_ = 0;
        OnInterstitialLoadFailed();
        return;
    }
    if (sdk_ != nullptr && InterstitialUnit()) {
        sdk_->LoadInterstitial(*InterstitialUnit());
    }
    interstitialLoadTimer_ = AdLoadTimer::Loading;
}

void AdService::LoadRewardedInternal() {
    if (scene().application().internetReachability() == Engine::NetworkReachability::NotReachable) {
        rewardedLoadFailCount_ = 0;
        OnRewardedLoadFailed();
        return;
    }
    if (sdk_ != nullptr && RewardedUnit()) {
        sdk_->LoadRewardedAd(*RewardedUnit());
    }
    rewardedLoadTimer_ = AdLoadTimer::Loading;
    scene().log().Info("LoadRewarded");
}

// A positive answer moves the timer to ready, which stops the polling and lets CoShowInterstitial
// proceed, and it restarts the retry delays from 2 seconds. A negative one changes nothing, so the
// next check asks again.
bool AdService::InterstitialReadyInternal() {
    if (!InterstitialUnit() || sdk_ == nullptr) {
        return false;
    }
    if (sdk_->IsInterstitialReady(*InterstitialUnit())) {
        interstitialLoadFailCount_ = 0;
        interstitialLoadTimer_ = AdLoadTimer::Ready;
        return true;
    }
    return false;
}

// Works like InterstitialReadyInternal; reaching ready here also releases the interstitial
// countdown that the rewarded load was holding back.
bool AdService::RewardedReadyInternal() {
    if (!RewardedUnit() || sdk_ == nullptr) {
        return false;
    }
    if (sdk_->IsRewardedAdReady(*RewardedUnit())) {
        rewardedLoadFailCount_ = 0;
        rewardedLoadTimer_ = AdLoadTimer::Ready;
        return true;
    }
    return false;
}

// Reached from the SDK's notification and from the offline path. It moves the timer from loading
// back to waiting: failures 1, 2 and 3 in a row wait 2, 4 and 8 seconds.
void AdService::OnInterstitialLoadFailed() {
    ++interstitialLoadFailCount_;
    interstitialLoadTimer_ = RetryDelay(interstitialLoadFailCount_);
    scene().log().Info(
        fmt::format("Interstitial Load Failed: {} t={}", interstitialLoadFailCount_, interstitialLoadTimer_));
}

void AdService::OnRewardedLoadFailed() {
    ++rewardedLoadFailCount_;
    rewardedLoadTimer_ = RetryDelay(rewardedLoadFailCount_);
    scene().log().Info(
        fmt::format("Rewarded Load Failed: {} t={}", rewardedLoadFailCount_, rewardedLoadTimer_));
}

void AdService::LoadRewarded() {
    if (!RewardedUnit()) {
        return;
    }
    // A ready ad or an outstanding request is left alone. An idle timer is started, and a running
    // retry delay is cut short, though the failure count stays as it was.
    if (!AdLoadTimer::IsReady(rewardedLoadTimer_) && !AdLoadTimer::IsLoading(rewardedLoadTimer_)) {
        rewardedLoadTimer_ = AdLoadTimer::RequestSoon;
    }
}

Engine::Routine AdService::CoShowInterstitial(std::optional<std::string> placement) {
    // A call during a running ad returns at once and leaves that ad's flags untouched.
    if (playing_) {
        co_return;
    }
    playing_ = false;
    // Stays false through the early exits below and a failed display; only a hidden ad or the
    // emergency button sets it.
    lastAdShown_ = false;
    if (!adKeys_ || !InterstitialUnit()) {
        SetEmergencyButtonActive(false);
        co_return;
    }
    if (!AdLoadTimer::IsReady(interstitialLoadTimer_) || sdk_ == nullptr) {
        if (analytics_ != nullptr) {
            analytics_->AddEvent(std::string("qv_interstitial_not_ready"), {});
        }
        SetEmergencyButtonActive(false);
        co_return;
    }
    // Must be set before the show call, so that a notification arriving during that call can clear
    // it and CoWaitAd does not wait for an ad that has already ended.
    playing_ = true;
    currentFullScreenAdClicked_ = false;
    fullScreenShownAt_ = scene().time().unscaledTime();
    sdk_->ShowInterstitial(*InterstitialUnit(), placement, std::nullopt);
    const Engine::Ref<AdService> self(this);
    co_await CoWaitAd();
    if (self) {
        SetEmergencyButtonActive(false);
    }
}

Engine::Routine AdService::CoShowRewarded() {
    if (playing_) {
        co_return;
    }
    playing_ = false;
    lastAdShown_ = false;
    // Cleared for each attempt; otherwise OnRewardedHidden would see the previous ad's reward and
    // leave the timer idle.
    lastRewardedReceived_ = false;
    if (!adKeys_ || !RewardedUnit() || sdk_ == nullptr || !AdLoadTimer::IsReady(rewardedLoadTimer_)) {
        SetEmergencyButtonActive(false);
        co_return;
    }
    playing_ = true;
    currentFullScreenAdClicked_ = false;
    fullScreenShownAt_ = scene().time().unscaledTime();
    sdk_->ShowRewardedAd(*RewardedUnit(), std::nullopt, std::nullopt);
    const Engine::Ref<AdService> self(this);
    co_await CoWaitAd();
    if (self) {
        SetEmergencyButtonActive(false);
    }
}

// Waits for playing_ to be cleared elsewhere and has no timeout of its own. After
// emergencyNextButtonWaitTime seconds it shows the emergency button, which gives the player a way
// out when no closing notification arrives.
Engine::Routine AdService::CoWaitAd() {
    const Engine::Ref<AdService> self(this);
    float time = 0.0f;
    while (playing_) {
        time += scene().time().unscaledDeltaTime();
        if (time >= emergencyNextButtonWaitTime) {
            SetEmergencyButtonActive(true);
        }
        co_await Engine::NextFrame();
        // The service may have been destroyed during the frame, so this test has to come before
        // the loop reads playing_ again.
        if (!self) {
            co_return;
        }
    }
    // A full-screen ad may take the audio device over; hand the output its own configuration again.
    if (auto* output = scene().FindService<Engine::AudioOutput>()) {
        output->Reset();
    }
}

void AdService::OnInterstitialHidden() {
    playing_ = false;
    lastAdShown_ = true;
    // The loaded ad is used up, so leaving the ready state here also stops a second show until a
    // new load succeeds.
    interstitialLoadTimer_ = AdLoadTimer::RequestSoon;
}

// Ends the wait like a hidden ad, but lastAdShown_ stays false, so the two outcomes can be told
// apart.
void AdService::OnInterstitialDisplayFailed() {
    if (analytics_ != nullptr) {
        analytics_->AddErrorEvent(std::string("AddService.InterstitialDisplayFailed"));
    }
    playing_ = false;
    interstitialLoadTimer_ = AdLoadTimer::RequestSoon;
}

void AdService::OnRewardedHidden() {
    playing_ = false;
    lastAdShown_ = true;
    // After an earned reward the next load waits for LoadRewarded; an ad closed without one is
    // replaced straight away.
    rewardedLoadTimer_ = lastRewardedReceived_ ? AdLoadTimer::Idle : AdLoadTimer::RequestSoon;
}

void AdService::OnRewardedDisplayFailed() {
    if (analytics_ != nullptr) {
        analytics_->AddErrorEvent(std::string("AddService.RewardedDisplayFailed"));
    }
    playing_ = false;
    rewardedLoadTimer_ = lastRewardedReceived_ ? AdLoadTimer::Idle : AdLoadTimer::RequestSoon;
}

void AdService::HandleInterstitialClicked(const Sdk::AdNotification&) {
    OnFullScreenClicked("interstitial");
}

void AdService::HandleRewardedClicked(const Sdk::AdNotification&) {
    OnFullScreenClicked("rewarded");
}

// Counts at most one click per shown ad. A click sooner than kMinShownBeforeClick is logged but
// does not set the flag, so a later click on the same ad can still count.
void AdService::OnFullScreenClicked(const std::string& placement) {
    if (currentFullScreenAdClicked_) {
        return;
    }
    const double now = scene().time().unscaledTime();
    if (!fullScreenShownAt_ || now - *fullScreenShownAt_ < kMinShownBeforeClick) {
        scene().log().Warning(fmt::format(
            "AdService: a {} click reported {} is not counted", placement,
            fullScreenShownAt_ ? fmt::format("{:.2f} s after the ad was shown", now - *fullScreenShownAt_)
                               : std::string("before any ad was shown")));
        return;
    }
    currentFullScreenAdClicked_ = true;
    OnClicked(placement);
}

// Counts one click per banner impression; HandleBannerRevenue clears the flag for the next.
void AdService::HandleBannerClicked(const Sdk::AdNotification&) {
    if (!currentBannerClicked_) {
        currentBannerClicked_ = true;
        OnClicked("banner");
    }
}

void AdService::HandleInterstitialRevenue(const Sdk::AdNotification& notification) {
    OnRevenuePaid("interstitial", notification.info);
}

void AdService::HandleRewardedRevenue(const Sdk::AdNotification& notification) {
    OnRevenuePaid("rewarded", notification.info);
}

void AdService::HandleBannerRevenue(const Sdk::AdNotification& notification) {
    currentBannerClicked_ = false; // a new impression: its first click counts again
    OnRevenuePaid("banner", notification.info);
}

void AdService::HandleBannerLoaded(const Sdk::AdNotification& notification) {
    // Only the first load shows the banner.
    sdk_->ShowBanner(notification.adUnitIdentifier);
    if (bannerLoadedSubscription_) {
        // The id is removed from the SDK and from the list, so OnDestroy does not unsubscribe it
        // again. The reset comes last because both removals still read the id.
        sdk_->Unsubscribe(*bannerLoadedSubscription_);
        std::erase(subscriptions_, *bannerLoadedSubscription_);
        bannerLoadedSubscription_.reset();
    }
}

void AdService::OnClicked(const std::string& placement) {
    if (analytics_ != nullptr) {
        analytics_->AddEvent(
            std::string("qv_ad_click"),
            {Analytics::Param(std::string("placement"), std::optional<std::string>(placement))});
    }
}

void AdService::OnRevenuePaid(const std::string& placement, const Sdk::AdInfo& info) {
    // Notifications with zero or negative revenue are not passed on to analytics.
    if (analytics_ != nullptr && info.revenue > 0.0) {
        analytics_->AddRevenueEvent(placement, info.revenue, info.networkName, info.adUnitIdentifier,
                                    info.placement);
    }
}

// Clearing playing_ lets CoWaitAd finish at its next check, and the ad counts as shown, just as if
// it had been hidden.
void AdService::OnEmergencyButton() {
    playing_ = false;
    lastAdShown_ = true;
    SetEmergencyButtonActive(false);
}

void AdService::SetEmergencyButtonActive(bool active) {
    if (Engine::Button* button = emergencyNextButton.get()) {
        button->gameObject().SetActive(active);
    }
}

// Looks only at the emergency button's own active flag; a playing ad without the button gives
// false.
bool AdService::AnyVisible() const {
    const Engine::Button* button = emergencyNextButton.get();
    return button != nullptr && button->gameObject().activeSelf();
}

void AdService::ShowMediationDebugger() {
    if (sdk_ != nullptr) {
        sdk_->ShowMediationDebugger();
    }
}

void AdService::ShowCreativeDebugger() {
    if (sdk_ != nullptr) {
        sdk_->ShowCreativeDebugger();
    }
}

const std::optional<std::string>& AdService::InterstitialUnit() const {
    return interstitialUnit_;
}

const std::optional<std::string>& AdService::RewardedUnit() const {
    return rewardedUnit_;
}

const std::optional<std::string>& AdService::BannerUnit() const {
    return bannerUnit_;
}

void AdService::OnDestroy() {
    // The SDK (a scene service) outlives the service: its handlers must not call into a destroyed one.
    if (sdk_ != nullptr) {
        for (const Sdk::AdSubscriptionId id : subscriptions_) {
            sdk_->Unsubscribe(id);
        }
    }
    // With the list empty, a repeated call has nothing left to unsubscribe.
    subscriptions_.clear();
}

} // namespace Velkor::HyperCasual
