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
    return std::ldexp(1.0f, std::min(failCount, 6));
}
} // namespace

Engine::Routine AdService::CoStart(Engine::Ref<AdjustWrapper> adjustWrapper, Analytics& analyticsQueue,
                                   std::unique_ptr<AdKeys> keys) {
    analytics = &analyticsQueue;
    adjust = adjustWrapper;
    adKeys = std::move(keys);
    if (adKeys) {
        interstitialUnit = UnitOrNone(adKeys->MaxInterstitialAdUnitId());
        rewardedUnit = UnitOrNone(adKeys->MaxRewardedAdUnitId());
        bannerUnit = UnitOrNone(adKeys->MaxBannerAdUnitId());
    }
    loadStateCheckTimer = checkLoadStateInterval;
    rewardedLoadTimer = AdLoadTimer::Idle;

    if (Engine::Button* button = emergencyNextButton.get()) {
        button->onClick().AddListener([self = Engine::Ref<AdService>(this)] {
            if (AdService* service = self.get()) {
                service->OnEmergencyButton();
            }
        });
    }
    SetEmergencyButtonActive(false);

    const Engine::Ref<AdService> self(this);
    co_await CoInitializeMaxSdk();
    if (self) {
        ready = true;
    }
}

Engine::Routine AdService::CoInitializeMaxSdk() {
    sdk = scene().FindService<Sdk::IAdMediation>();
    if (sdk == nullptr) {
        scene().log().Error("AdService: no ad-mediation SDK; running without ads");
        co_return;
    }
    bool started = false;
    try {
        sdk->Initialize();
        started = true;
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
    if (!started) {
        sdk = nullptr; // no ads for this run
        co_return;
    }
    const Engine::Ref<AdService> self(this);
    while (!sdk->IsInitialized()) {
        co_await Engine::NextFrame();
        if (!self) {
            co_return;
        }
    }
    try {
        SetupMaxSdkCallbacks();
        ProcessMaxSdkConfiguration();
        if (AdjustWrapper* wrapper = adjust.get()) {
            wrapper->CheckNewAttStatus();
        }
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
}

void AdService::Subscribe(Sdk::AdNotificationKind kind,
                          void (AdService::*handler)(const Sdk::AdNotification&)) {
    subscriptions.push_back(sdk->Subscribe(
        kind, [this, handler](const Sdk::AdNotification& notification) { (this->*handler)(notification); }));
}

void AdService::SetupMaxSdkCallbacks() {
    if (const auto& unit = BannerUnit()) {
        Subscribe(Kind::BannerRevenuePaid, &AdService::HandleBannerRevenue);
        Subscribe(Kind::BannerClicked, &AdService::HandleBannerClicked);
        Subscribe(Kind::BannerLoaded, &AdService::HandleBannerLoaded);
        bannerLoadedSubscription = subscriptions.back();
        sdk->CreateBanner(*unit, Sdk::BannerPosition::BottomCenter);
        sdk->SetBannerBackgroundColor(*unit, 0.75f, 0.75f, 0.75f, 0.75f);
    }
    if (InterstitialUnit()) {
        subscriptions.push_back(sdk->Subscribe(Kind::InterstitialDisplayFailed,
                                               [this](const auto&) { OnInterstitialDisplayFailed(); }));
        subscriptions.push_back(
            sdk->Subscribe(Kind::InterstitialHidden, [this](const auto&) { OnInterstitialHidden(); }));
        Subscribe(Kind::InterstitialRevenuePaid, &AdService::HandleInterstitialRevenue);
        subscriptions.push_back(sdk->Subscribe(Kind::InterstitialLoadFailed,
                                               [this](const auto&) { OnInterstitialLoadFailed(); }));
        Subscribe(Kind::InterstitialClicked, &AdService::HandleInterstitialClicked);
        interstitialLoadTimer = AdLoadTimer::RequestSoon;
    }
    if (RewardedUnit()) {
        subscriptions.push_back(
            sdk->Subscribe(Kind::RewardedDisplayFailed, [this](const auto&) { OnRewardedDisplayFailed(); }));
        subscriptions.push_back(
            sdk->Subscribe(Kind::RewardedHidden, [this](const auto&) { OnRewardedHidden(); }));
        Subscribe(Kind::RewardedRevenuePaid, &AdService::HandleRewardedRevenue);
        subscriptions.push_back(sdk->Subscribe(Kind::RewardedRewardReceived,
                                               [this](const auto&) { lastRewardedReceived = true; }));
        subscriptions.push_back(
            sdk->Subscribe(Kind::RewardedLoadFailed, [this](const auto&) { OnRewardedLoadFailed(); }));
        Subscribe(Kind::RewardedClicked, &AdService::HandleRewardedClicked);
    }
}

void AdService::ProcessMaxSdkConfiguration() {
    const std::optional<Sdk::AdSdkConfiguration> configuration = sdk->GetSdkConfiguration();
    if (!configuration || !configuration->countryCode) {
        throw std::runtime_error("AdService: the ad SDK's configuration has no country code");
    }
    std::string country = *configuration->countryCode;
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    isInChina = country.find("CN") != std::string::npos || country.find("CHN") != std::string::npos ||
                country.find("CHINA") != std::string::npos;
}

void AdService::ManualUpdate() {
    if (!ready) {
        return;
    }
    const float dt = scene().time().unscaledDeltaTime();

    // A rewarded load that is due or outstanding holds back the interstitial's countdown.
    if (AdLoadTimer::IsQueued(rewardedLoadTimer)) {
        if (AdLoadTimer::IsWaiting(rewardedLoadTimer)) {
            rewardedLoadTimer -= dt;
            if (rewardedLoadTimer <= 0.0f) {
                LoadRewardedInternal();
            }
        }
    } else if (AdLoadTimer::IsWaiting(interstitialLoadTimer)) {
        interstitialLoadTimer -= dt;
        if (interstitialLoadTimer <= 0.0f) {
            LoadInterstitialInternal();
        }
    }

    loadStateCheckTimer -= dt;
    if (loadStateCheckTimer <= 0.0f) {
        if (AdLoadTimer::IsLoading(rewardedLoadTimer)) {
            RewardedReadyInternal();
        }
        if (AdLoadTimer::IsLoading(interstitialLoadTimer)) {
            InterstitialReadyInternal();
        }
        loadStateCheckTimer = checkLoadStateInterval;
    }

    if (bannerDisableRequested && adKeys && BannerUnit()) {
        if (sdk != nullptr) {
            sdk->HideBanner(*BannerUnit());
        }
        bannerDisableRequested = false;
    }
}

void AdService::LoadInterstitialInternal() {
    if (scene().application().internetReachability() == Engine::NetworkReachability::NotReachable) {
        interstitialLoadFailCount = 0;
        OnInterstitialLoadFailed();
        return;
    }
    if (sdk != nullptr && InterstitialUnit()) {
        sdk->LoadInterstitial(*InterstitialUnit());
    }
    interstitialLoadTimer = AdLoadTimer::Loading;
}

void AdService::LoadRewardedInternal() {
    if (scene().application().internetReachability() == Engine::NetworkReachability::NotReachable) {
        rewardedLoadFailCount = 0;
        OnRewardedLoadFailed();
        return;
    }
    if (sdk != nullptr && RewardedUnit()) {
        sdk->LoadRewardedAd(*RewardedUnit());
    }
    rewardedLoadTimer = AdLoadTimer::Loading;
    scene().log().Info("LoadRewarded");
}

bool AdService::InterstitialReadyInternal() {
    if (!InterstitialUnit() || sdk == nullptr) {
        return false;
    }
    if (sdk->IsInterstitialReady(*InterstitialUnit())) {
        interstitialLoadFailCount = 0;
        interstitialLoadTimer = AdLoadTimer::Ready;
        return true;
    }
    return false;
}

bool AdService::RewardedReadyInternal() {
    if (!RewardedUnit() || sdk == nullptr) {
        return false;
    }
    if (sdk->IsRewardedAdReady(*RewardedUnit())) {
        rewardedLoadFailCount = 0;
        rewardedLoadTimer = AdLoadTimer::Ready;
        return true;
    }
    return false;
}

void AdService::OnInterstitialLoadFailed() {
    ++interstitialLoadFailCount;
    interstitialLoadTimer = RetryDelay(interstitialLoadFailCount);
    scene().log().Info(
        fmt::format("Interstitial Load Failed: {} t={}", interstitialLoadFailCount, interstitialLoadTimer));
}

void AdService::OnRewardedLoadFailed() {
    ++rewardedLoadFailCount;
    rewardedLoadTimer = RetryDelay(rewardedLoadFailCount);
    scene().log().Info(
        fmt::format("Rewarded Load Failed: {} t={}", rewardedLoadFailCount, rewardedLoadTimer));
}

void AdService::LoadRewarded() {
    if (!RewardedUnit()) {
        return;
    }
    if (!AdLoadTimer::IsReady(rewardedLoadTimer) && !AdLoadTimer::IsLoading(rewardedLoadTimer)) {
        rewardedLoadTimer = AdLoadTimer::RequestSoon;
    }
}

Engine::Routine AdService::CoShowInterstitial(std::optional<std::string> placement) {
    if (playing) {
        co_return;
    }
    playing = false;
    lastAdShown = false;
    if (!adKeys || !InterstitialUnit()) {
        SetEmergencyButtonActive(false);
        co_return;
    }
    if (!AdLoadTimer::IsReady(interstitialLoadTimer) || sdk == nullptr) {
        if (analytics != nullptr) {
            analytics->AddEvent(std::string("qv_interstitial_not_ready"), {});
        }
        SetEmergencyButtonActive(false);
        co_return;
    }
    playing = true;
    currentFullScreenAdClicked = false;
    sdk->ShowInterstitial(*InterstitialUnit(), placement, std::nullopt);
    const Engine::Ref<AdService> self(this);
    co_await CoWaitAd();
    if (self) {
        SetEmergencyButtonActive(false);
    }
}

Engine::Routine AdService::CoShowRewarded() {
    if (playing) {
        co_return;
    }
    playing = false;
    lastAdShown = false;
    lastRewardedReceived = false;
    if (!adKeys || !RewardedUnit() || sdk == nullptr || !AdLoadTimer::IsReady(rewardedLoadTimer)) {
        SetEmergencyButtonActive(false);
        co_return;
    }
    playing = true;
    currentFullScreenAdClicked = false;
    sdk->ShowRewardedAd(*RewardedUnit(), std::nullopt, std::nullopt);
    const Engine::Ref<AdService> self(this);
    co_await CoWaitAd();
    if (self) {
        SetEmergencyButtonActive(false);
    }
}

Engine::Routine AdService::CoWaitAd() {
    const Engine::Ref<AdService> self(this);
    float time = 0.0f;
    while (playing) {
        time += scene().time().unscaledDeltaTime();
        if (time >= emergencyNextButtonWaitTime) {
            SetEmergencyButtonActive(true);
        }
        co_await Engine::NextFrame();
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
    playing = false;
    lastAdShown = true;
    interstitialLoadTimer = AdLoadTimer::RequestSoon;
}

void AdService::OnInterstitialDisplayFailed() {
    if (analytics != nullptr) {
        analytics->AddErrorEvent(std::string("AddService.InterstitialDisplayFailed"));
    }
    playing = false;
    interstitialLoadTimer = AdLoadTimer::RequestSoon;
}

void AdService::OnRewardedHidden() {
    playing = false;
    lastAdShown = true;
    rewardedLoadTimer = lastRewardedReceived ? AdLoadTimer::Idle : AdLoadTimer::RequestSoon;
}

void AdService::OnRewardedDisplayFailed() {
    if (analytics != nullptr) {
        analytics->AddErrorEvent(std::string("AddService.RewardedDisplayFailed"));
    }
    playing = false;
    rewardedLoadTimer = lastRewardedReceived ? AdLoadTimer::Idle : AdLoadTimer::RequestSoon;
}

void AdService::HandleInterstitialClicked(const Sdk::AdNotification&) {
    if (!currentFullScreenAdClicked) {
        currentFullScreenAdClicked = true;
        OnClicked("interstitial");
    }
}

void AdService::HandleRewardedClicked(const Sdk::AdNotification&) {
    if (!currentFullScreenAdClicked) {
        currentFullScreenAdClicked = true;
        OnClicked("rewarded");
    }
}

void AdService::HandleBannerClicked(const Sdk::AdNotification&) {
    if (!currentBannerClicked) {
        currentBannerClicked = true;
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
    currentBannerClicked = false; // a new impression: its first click counts again
    OnRevenuePaid("banner", notification.info);
}

void AdService::HandleBannerLoaded(const Sdk::AdNotification& notification) {
    // Only the first load shows the banner.
    sdk->ShowBanner(notification.adUnitIdentifier);
    if (bannerLoadedSubscription) {
        sdk->Unsubscribe(*bannerLoadedSubscription);
        std::erase(subscriptions, *bannerLoadedSubscription);
        bannerLoadedSubscription.reset();
    }
}

void AdService::OnClicked(const std::string& placement) {
    if (analytics != nullptr) {
        analytics->AddEvent(
            std::string("qv_ad_click"),
            {Analytics::Param(std::string("placement"), std::optional<std::string>(placement))});
    }
}

void AdService::OnRevenuePaid(const std::string& placement, const Sdk::AdInfo& info) {
    if (analytics != nullptr && info.revenue > 0.0) {
        analytics->AddRevenueEvent(placement, info.revenue, info.networkName, info.adUnitIdentifier,
                                   info.placement);
    }
}

void AdService::OnEmergencyButton() {
    playing = false;
    lastAdShown = true;
    SetEmergencyButtonActive(false);
}

void AdService::SetEmergencyButtonActive(bool active) {
    if (Engine::Button* button = emergencyNextButton.get()) {
        button->gameObject().SetActive(active);
    }
}

bool AdService::AnyVisible() const {
    const Engine::Button* button = emergencyNextButton.get();
    return button != nullptr && button->gameObject().activeSelf();
}

void AdService::ShowMediationDebugger() {
    if (sdk != nullptr) {
        sdk->ShowMediationDebugger();
    }
}

void AdService::ShowCreativeDebugger() {
    if (sdk != nullptr) {
        sdk->ShowCreativeDebugger();
    }
}

const std::optional<std::string>& AdService::InterstitialUnit() const {
    return interstitialUnit;
}

const std::optional<std::string>& AdService::RewardedUnit() const {
    return rewardedUnit;
}

const std::optional<std::string>& AdService::BannerUnit() const {
    return bannerUnit;
}

void AdService::OnDestroy() {
    // The SDK (a scene service) outlives the service: its handlers must not call into a destroyed one.
    if (sdk != nullptr) {
        for (const Sdk::AdSubscriptionId id : subscriptions) {
            sdk->Unsubscribe(id);
        }
    }
    subscriptions.clear();
}

} // namespace Velkor::HyperCasual
