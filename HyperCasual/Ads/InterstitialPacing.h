#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Velkor::HyperCasual {

class NoConnectionWindow;
class SoundManager;

class AdService;
class Analytics;
class SaveDataStore;

// What the ad routines use of the system service. Components are held weakly; the store and the
// queue belong to `owner`, and the routines stop at their next step once `owner` is gone.
struct AdPacingServices {
    Engine::Ref<Engine::Behaviour> owner;
    Engine::Ref<AdService> adService;
    Engine::Ref<SoundManager> soundManager;
    Engine::Ref<NoConnectionWindow> noConnectionWindow; // none unless the window was created
    SaveDataStore* saveData = nullptr;
    Analytics* analytics = nullptr;
    std::int32_t reviewRequestTimeInSeconds = 1200;
};

// The system service's interstitial pacing: at most one interstitial per interval of play time,
// counted from the start of the run and from each interstitial actually shown; once per install, when
// the total play time reaches a threshold, a store review instead. Around every full-screen ad the
// sound effects stop and the master volume fades to silence and back.
//
// The system service holds one, runs its ManualUpdate from the per-frame step, and forwards its ad
// operations to the routines here.
class InterstitialPacing {
public:
    // Seconds of play since the last interstitial shown (not stored: every run starts at 0).
    float InterstitialTimer() const { return interstitialTimer_; }
    bool LastInterstitialShown() const { return lastInterstitialShown_; }
    // The per-frame step's share, with its capped unscaled frame time: only play counts, so a frame in
    // which a full-screen ad plays adds nothing.
    void ManualUpdate(float deltaTime, bool adPlaying) {
        if (!adPlaying) {
            interstitialTimer_ += deltaTime;
        }
    }
    void ResetInterstitialTimer() { interstitialTimer_ = 0.0f; }
    // Whether the interval test of CoTryShowInterstitial passes `additionalTime` seconds of play ahead
    // (ad readiness aside).
    bool WillShowInterstitial(float interval, float additionalTime) const {
        return interstitialTimer_ + additionalTime >= interval;
    }

    // The store review when it is due; otherwise an interstitial once `interval` seconds of play have
    // passed. Read LastInterstitialShown after it has ended.
    Engine::Routine CoTryShowInterstitial(AdPacingServices services, float interval,
                                          std::optional<std::string> placement);
    // A rewarded ad in the same sound handling; read the ad service's LastRewardedReceived afterwards.
    Engine::Routine CoShowRewarded(AdPacingServices services);

    // Seconds the master volume takes to fade out before an ad and back after it.
    static constexpr float volumeFadeSeconds = 0.5f;

private:
    // One routine's silence: made before its ad, undone after it, or when the routine is stopped
    // halfway (its frame is destroyed), so a stopped routine never leaves the game mute. Overlapping
    // routines (one that starts while another is silenced or still fading back) return to the level
    // from before the first of them, never to one caught halfway through a fade, and only the last
    // one to end fades back.
    class SoundDip {
    public:
        SoundDip(InterstitialPacing& pacing, const AdPacingServices& services);
        ~SoundDip() { Restore(); }
        SoundDip(const SoundDip&) = delete;
        SoundDip& operator=(const SoundDip&) = delete;
        void Restore();

    private:
        InterstitialPacing& pacing_;
        Engine::Ref<Engine::Behaviour> owner_; // the pacing's owner: once gone, so is the pacing
        Engine::Ref<SoundManager> sound_;
        bool active_ = false;
    };

    float interstitialTimer_ = 0.0f;
    bool lastInterstitialShown_ = false;
    std::int32_t silencedRoutines_ = 0;
    float volumeBeforeAds_ = 0.0f;
    double restoreEndsAt_ = 0.0;
};

} // namespace Velkor::HyperCasual
