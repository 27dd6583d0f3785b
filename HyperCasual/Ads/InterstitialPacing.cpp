/*
 * Runs the ad routines in a fixed order: the no-connection window, then a store review if one is
 * due, and otherwise an interstitial once enough play time has passed. SoundDip silences the game
 * around both kinds of ad and counts overlapping routines in the pacing object they share. Because
 * the pacing goes with its owner, the interstitial routine tests the owner again after each wait
 * before it touches a member.
 */
#include "HyperCasual/Ads/InterstitialPacing.h"

#include "Engine/Core/Scene.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Connection/NoConnectionWindow.h"
#include "HyperCasual/Review/StoreReview.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "HyperCasual/Sound/SoundManager.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

Engine::Routine InterstitialPacing::CoTryShowInterstitial(AdPacingServices services, float interval,
                                                          std::optional<std::string> placement) {
    lastInterstitialShown_ = false;
    if (!services.owner) {
        co_return;
    }
    Engine::Scene& scene = services.owner->scene();
    if (NoConnectionWindow* window = services.noConnectionWindow.get()) {
        co_await window->CoTryShow();
        if (!services.owner) {
            co_return;
        }
    }

    // Tested before the interval, so a due review comes up even when no interstitial would; a
    // total of exactly the threshold, such as 1200 of 1200, is enough.
    if (services.saveData != nullptr) {
        SaveData& save = services.saveData->saveData();
        if (!save.reviewRequested && save.totalPlayTime >= services.reviewRequestTimeInSeconds) {
            scene.log().Info(fmt::format("StoreReview: {} >= {}", save.totalPlayTime,
                                         services.reviewRequestTimeInSeconds));
            co_await StoreReview::CoRequestReview(scene);
            if (!services.owner) {
                co_return;
            }
            if (services.analytics != nullptr) {
                services.analytics->AddEvent(std::string("qv_store_review"), {});
            }
            // Set only after the review routine has ended, so a routine stopped during that wait
            // leaves the flag clear and a later call asks again.
            services.saveData->saveData().reviewRequested = true;
            services.saveData->Save();
            co_return; // no interstitial on this offer, and the interval keeps running
        }
    }

    if (interstitialTimer_ < interval || !services.adService) {
        co_return;
    }
    SoundDip dip(*this, services);
    co_await services.adService->CoShowInterstitial(std::move(placement));
    if (!services.owner) {
        co_return;
    }
    dip.Restore();
    // The weak reference is read again because the component may have gone during the ad. An ad
    // that was not shown leaves the timer running, so the next call can try at once.
    if (AdService* ads = services.adService.get(); ads != nullptr && ads->LastAdShown()) {
        interstitialTimer_ = 0.0f;
        lastInterstitialShown_ = true;
    }
}

Engine::Routine InterstitialPacing::CoShowRewarded(AdPacingServices services) {
    if (!services.owner || !services.adService) {
        co_return;
    }
    SoundDip dip(*this, services);
    co_await services.adService->CoShowRewarded();
}

InterstitialPacing::SoundDip::SoundDip(InterstitialPacing& pacing, const AdPacingServices& services)
    : pacing_(pacing), owner_(services.owner), sound_(services.soundManager) {
    SoundManager* sound = sound_.get();
    if (sound == nullptr || !owner_) {
        return;
    }
    active_ = true;
    sound->StopAllSe();
    const double now = owner_->scene().time().unscaledTime();
    // With a fade back that ends at 10.5, a dip at 10.2 keeps the stored level, since the current
    // volume is only partway up.
    if (pacing_.silencedRoutines_ == 0 && now >= pacing_.restoreEndsAt_) {
        pacing_.volumeBeforeAds_ = sound->MasterVolume();
    }
    ++pacing_.silencedRoutines_;
    sound->FadeMasterVolume(sound->SilenceThresholdDb(), volumeFadeSeconds);
}

void InterstitialPacing::SoundDip::Restore() {
    if (!active_) {
        return;
    }
    active_ = false;
    if (!owner_) {
        return; // the pacing went with its owner
    }
    SoundManager* sound = sound_.get();
    if (sound != nullptr) {
        sound->ResetAudioDevice();
    }
    // With two overlapping ads the first to end takes the count from 2 to 1 and returns here; the
    // second reaches 0 and fades back.
    if (--pacing_.silencedRoutines_ > 0) {
        return; // another routine's ad still plays: stay silent
    }
    pacing_.silencedRoutines_ = 0;
    if (sound != nullptr) {
        sound->FadeMasterVolume(pacing_.volumeBeforeAds_, volumeFadeSeconds);
        pacing_.restoreEndsAt_ = owner_->scene().time().unscaledTime() + volumeFadeSeconds;
    }
}

} // namespace Velkor::HyperCasual
