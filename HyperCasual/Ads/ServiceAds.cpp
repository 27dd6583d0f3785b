/*
 * Forwards the system service's ad calls either to the pacing object, which runs the routines and
 * keeps the timer, or straight to the ad service. Without an ad service the queries answer false
 * and the commands do nothing.
 */
#include "HyperCasual/Ads/ServiceAds.h"

#include "HyperCasual/Ads/AdService.h"

namespace Velkor::HyperCasual {

// Fetches the services anew and returns a raw pointer out of a weak reference, so callers test it
// for null and use it within the same call instead of storing it.
AdService* ServiceAds::Service() const {
    return services_().adService.get();
}

// The routine receives its own copy of the services, fetched now; a component set later is seen by
// the next call.
Engine::Routine ServiceAds::CoTryShowInterstitial(float interval, std::optional<std::string> placement) {
    return pacing_.CoTryShowInterstitial(services_(), interval, std::move(placement));
}

Engine::Routine ServiceAds::CoShowRewarded() {
    return pacing_.CoShowRewarded(services_());
}

void ServiceAds::LoadRewarded() {
    if (AdService* service = Service()) {
        service->LoadRewarded();
    }
}

bool ServiceAds::LastRewardedReceived() const {
    const AdService* service = Service();
    return service != nullptr && service->LastRewardedReceived();
}

bool ServiceAds::InterstitialReady() const {
    const AdService* service = Service();
    return service != nullptr && service->InterstitialReady();
}

bool ServiceAds::RewardedReady() const {
    const AdService* service = Service();
    return service != nullptr && service->RewardedReady();
}

bool ServiceAds::AdPlaying() const {
    const AdService* service = Service();
    return service != nullptr && service->Playing();
}

void ServiceAds::ShowMediationDebugger() {
    if (AdService* service = Service()) {
        service->ShowMediationDebugger();
    }
}

void ServiceAds::ShowCreativeDebugger() {
    if (AdService* service = Service()) {
        service->ShowCreativeDebugger();
    }
}

void ServiceAds::HideBanner() {
    if (AdService* service = Service()) {
        service->HideBanner();
    }
}

} // namespace Velkor::HyperCasual
