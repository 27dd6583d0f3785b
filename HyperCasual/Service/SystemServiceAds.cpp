// The system service's side of the ads: interstitial and rewarded pacing around the ad service, and
// the ad service's debug operations.
#include "Engine/Core/Scene.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Connection/NoConnectionWindow.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Sound/SoundManager.h"

namespace Velkor::HyperCasual {

// Built anew for each request instead of being kept, since its parts appear at different times:
// the record and the queue with ManualStart, the window with InitNoConnectionWindow. Before those
// calls the matching entries are empty.
AdPacingServices SystemService::PacingServices() {
    AdPacingServices services;
    services.owner = Engine::Ref<Engine::Behaviour>(this);
    services.adService = adService;
    services.soundManager = soundManager;
    services.noConnectionWindow = noConnectionWindow_;
    services.saveData = saveDataStore_.get();
    services.analytics = analytics_.get();
    services.reviewRequestTimeInSeconds = reviewRequestTimeInSeconds;
    return services;
}

bool SystemService::WillShowInterstitial(float interval, float additionalTime) const {
    return pacing_.WillShowInterstitial(interval, additionalTime);
}

// The services are gathered when the routine is created, so a window made while it runs is not
// part of what it was given.
Engine::Routine SystemService::CoTryShowInterstitial(float interval, std::optional<std::string> placement) {
    return pacing_.CoTryShowInterstitial(PacingServices(), interval, std::move(placement));
}

void SystemService::ResetInterstitialTimer() {
    pacing_.ResetInterstitialTimer();
}

Engine::Routine SystemService::CoShowRewarded() {
    return pacing_.CoShowRewarded(PacingServices());
}

void SystemService::LoadRewarded() {
    if (adService) {
        adService->LoadRewarded();
    }
}

// Answered by the pacing, while the rewarded result below comes from the ad service itself.
bool SystemService::LastInterstitialShown() const {
    return pacing_.LastInterstitialShown();
}

bool SystemService::LastRewardedReceived() const {
    return adService && adService->LastRewardedReceived();
}

// Without an ad service nothing is ready, so callers need no test of their own.
bool SystemService::InterstitialReady() const {
    return adService && adService->InterstitialReady();
}

bool SystemService::RewardedReady() const {
    return adService && adService->RewardedReady();
}

// False without an ad service, so that play time is then counted in every started frame.
bool SystemService::AdPlaying() const {
    return adService && adService->Playing();
}

float SystemService::InterstitialTimer() const {
    return pacing_.InterstitialTimer();
}

void SystemService::ShowMediationDebugger() {
    if (adService) {
        adService->ShowMediationDebugger();
    }
}

// Like the other forwarded ad calls, this does nothing without an ad service.
void SystemService::ShowCreativeDebugger() {
    if (adService) {
        adService->ShowCreativeDebugger();
    }
}

void SystemService::HideBanner() {
    if (adService) {
        adService->HideBanner();
    }
}

} // namespace Velkor::HyperCasual
