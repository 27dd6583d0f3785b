#pragma once

#include "HyperCasual/Ads/InterstitialPacing.h"

#include <functional>
#include <optional>
#include <string>

namespace Velkor::HyperCasual {

// The system service's side of the ads: the interstitial and rewarded pacing around the ad service,
// the readiness and playing state the game asks about, and the ad service's debug operations. What
// the routines use is read from `services` at each call, so components set or created later (the
// no-connection window) are seen.
class ServiceAds {
public:
    explicit ServiceAds(std::function<AdPacingServices()> services) : services_(std::move(services)) {}

    // The per-frame step's share: only play counts towards the interval.
    void ManualUpdate(float deltaTime, bool adPlaying) { pacing_.ManualUpdate(deltaTime, adPlaying); }

    bool WillShowInterstitial(float interval, float additionalTime) const {
        return pacing_.WillShowInterstitial(interval, additionalTime);
    }
    Engine::Routine CoTryShowInterstitial(float interval, std::optional<std::string> placement);
    void ResetInterstitialTimer() { pacing_.ResetInterstitialTimer(); }
    Engine::Routine CoShowRewarded();
    void LoadRewarded();
    bool LastInterstitialShown() const { return pacing_.LastInterstitialShown(); }
    bool LastRewardedReceived() const;
    bool InterstitialReady() const;
    bool RewardedReady() const;
    bool AdPlaying() const;
    float InterstitialTimer() const { return pacing_.InterstitialTimer(); }

    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    void HideBanner();

private:
    AdService* Service() const;

    std::function<AdPacingServices()> services_;
    InterstitialPacing pacing_;
};

} // namespace Velkor::HyperCasual
