/*
 * Tests when an offered interstitial is really shown, what happens to the master volume around an
 * ad, and when a store review takes an offer's place. `PacingScene` extends `AdScene` with a sound
 * manager, a save record and the pacing object, and replaces the frame step with one that drives
 * them all. A test makes an ad ready, sets the play timer, starts an ad routine and raises SDK
 * notifications to end it. Timer, volume, recorded SDK calls and events are then checked. The
 * order of loading and setting the timer matters, because loading steps frames and so advances the
 * timer.
 */
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Ads/InterstitialPacing.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "HyperCasual/Sound/SoundManager.h"
#include "Sdk/Review/LocalReviewService.h"
#include "Tests/HyperCasual/Ads/AdTestScene.h"
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>

using AdTest::AdScene;
using AdTest::FakeAdMediation;
using Kind = Sdk::AdNotificationKind;
using Velkor::HyperCasual::AdPacingServices;
using Velkor::HyperCasual::InterstitialPacing;

namespace {

// Not zero, so a fade that came back to 0 instead of the earlier level would fail the tests.
constexpr float kVolume = -6.0f;

// The system service's share of the pacing: the sound manager, the save record and the per-frame
// step that drives them with the ad service (play time only while no full-screen ad plays).
struct PacingScene : AdScene {
    // The base is constructed first, so the runtime and scene that `store` needs already exist.
    // `Load` then reads whatever an earlier scene left in the same data directory.
    explicit PacingScene(std::optional<std::filesystem::path> dataDirectory = std::nullopt)
        : AdScene(std::move(dataDirectory)),
          store(runtime.runtime().preferences(), scene.log(), scene.random(), 400.0f) {
        store.Load();
        sound = &scene.CreateGameObject("SoundManager").AddComponent<Velkor::HyperCasual::SoundManager>();
        sound->ManualStart();
        sound->SetMasterVolume(kVolume);
        // Replaces the step set by `AdScene` rather than adding to it, so the service and queue
        // updates have to be repeated here; without them no poll or event would be processed.
        frameStep->step = [this] {
            // A long frame counts for no more than the maximum delta, so a stall does not add a
            // jump of play time.
            const float dt = std::min(scene.time().unscaledDeltaTime(), scene.time().maximumDeltaTime());
            sound->ManualUpdate(dt);
            // Read before the service's update below, so a frame is judged by the state the
            // service was in when the frame's step began.
            if (!ads->Playing()) {
                store.saveData().totalPlayTime += dt;
            }
            pacing.ManualUpdate(dt, ads->Playing());
            ads->ManualUpdate();
            analytics->ManualUpdate();
        };
    }

    // Gathers borrowed pointers for one routine; the scene must outlive every routine started with
    // them.
    AdPacingServices Services() {
        AdPacingServices services;
        services.owner = frameStep;
        services.adService = ads;
        services.soundManager = sound;
        services.saveData = &store;
        services.analytics = analytics.get();
        return services;
    }
    Engine::RoutineId Offer() { return Run(pacing.CoTryShowInterstitial(Services(), 30.0f, std::nullopt)); }
    // Steps until `routine` has ended (at most `seconds`).
    bool Finish(Engine::RoutineId routine, double seconds = 10.0) {
        for (int frame = 0; frame < static_cast<int>(seconds * 64) && Running(routine); ++frame) {
            runtime.Step();
        }
        return !Running(routine);
    }
    // A loaded interstitial, found by the service's next poll.
    void LoadInterstitial(FakeAdMediation& sdk) {
        // The flag stays set after an ad was shown, since the fake does not clear it. The 1.1
        // seconds also run the pacing timer, so call `SetPlayTime` after this and not before.
        sdk.interstitialReady = true;
        runtime.StepSeconds(1.1);
        ASSERT_TRUE(ads->InterstitialReady());
    }
    // Puts the timer at exactly `seconds` without running a frame: reset, then one update marked
    // as play. The direct call also bypasses the delta limit of the frame step.
    void SetPlayTime(float seconds) {
        pacing.ResetInterstitialTimer();
        pacing.ManualUpdate(seconds, false);
    }

    Velkor::HyperCasual::SaveDataStore store;
    Velkor::HyperCasual::SoundManager* sound = nullptr;
    InterstitialPacing pacing;
};

} // namespace

TEST(InterstitialPacing, AnOfferShowsAnInterstitialOnlyOnceThirtySecondsOfPlayHavePassed) {
    PacingScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    scene.LoadInterstitial(sdk);

    // The second argument looks ahead: 25 + 5 reaches 30 and counts as due, while 25 + 4.9 = 29.9
    // does not. The limit itself is included.
    scene.SetPlayTime(25.0f);
    EXPECT_TRUE(scene.pacing.WillShowInterstitial(30.0f, 5.0f));
    EXPECT_FALSE(scene.pacing.WillShowInterstitial(30.0f, 4.9f));
    scene.SetPlayTime(29.9f);
    ASSERT_TRUE(scene.Finish(scene.Offer()));
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 0u);
    EXPECT_FALSE(scene.pacing.LastInterstitialShown());

    // Adds just the remainder from the current timer value, so it lands on 30 even if the offer
    // before took some frames.
    scene.pacing.ManualUpdate(30.0f - scene.pacing.InterstitialTimer(), false);
    ASSERT_EQ(scene.pacing.InterstitialTimer(), 30.0f);
    const auto offer = scene.Offer();
    // No frame has been stepped since `Offer`, so the request must reach the SDK while the routine
    // is being started.
    ASSERT_EQ(sdk.Count("ShowInterstitial"), 1u);
    // If the ad counted as play, the timer would read about 40 after this.
    scene.runtime.StepSeconds(10.0);
    EXPECT_EQ(scene.pacing.InterstitialTimer(), 30.0f) << "time during the ad is not play";
    sdk.Raise(Kind::InterstitialHidden);
    ASSERT_TRUE(scene.Finish(offer));
    EXPECT_TRUE(scene.pacing.LastInterstitialShown());
    // At 64 frames a second, 0.1 leaves room for about six frames since the reset.
    EXPECT_LT(scene.pacing.InterstitialTimer(), 0.1f) << "counted from the ad shown";

    // An ad is ready again but the timer holds only a little over a second, so the interval alone
    // must refuse this offer.
    scene.LoadInterstitial(sdk);
    ASSERT_TRUE(scene.Finish(scene.Offer()));
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 1u) << "the next one needs another 30 s";
}

TEST(InterstitialPacing, AnAdThatFailsToDisplayLeavesTheTimerRunning) {
    PacingScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    scene.LoadInterstitial(sdk);
    scene.SetPlayTime(31.0f);
    const auto offer = scene.Offer();
    sdk.Raise(Kind::InterstitialDisplayFailed);
    ASSERT_TRUE(scene.Finish(offer));
    EXPECT_FALSE(scene.pacing.LastInterstitialShown());
    // A reset on failure would leave the timer near zero; at 31 or more, the next offer is still
    // due.
    EXPECT_GE(scene.pacing.InterstitialTimer(), 31.0f);
}

// Whatever becomes of the ad, half a second after the routine has ended the master volume is where it
// was before; while an ad plays, the game is silent.
TEST(InterstitialPacing, TheMasterVolumeComesBackHalfASecondAfterEveryAdRoutine) {
    enum class Outcome { Closed, NotReady, DisplayFailed, EmergencyButton, RewardedWatched, RoutineStopped };
    const std::pair<Outcome, const char*> outcomes[] = {
        {Outcome::Closed, "closed"},
        {Outcome::NotReady, "not ready"},
        {Outcome::DisplayFailed, "display failed"},
        {Outcome::EmergencyButton, "emergency button"},
        {Outcome::RewardedWatched, "rewarded"},
        {Outcome::RoutineStopped, "routine stopped"},
    };
    for (const auto& [outcome, name] : outcomes) {
        // A new scene for each outcome, so no fade, timer or loaded ad carries over from the one
        // before.
        PacingScene scene;
        FakeAdMediation& sdk = scene.UseFake();
        scene.Start();
        // Without a loaded ad the offer has nothing to show, so the checks made during an ad are
        // skipped for this outcome as well.
        if (outcome != Outcome::NotReady) {
            scene.LoadInterstitial(sdk);
        }
        sdk.rewardedReady = true;
        scene.ads->LoadRewarded();
        scene.runtime.StepSeconds(1.1);
        // Set last, after all the loading frames, so that the offers start from a timer of 30 and
        // are due.
        scene.SetPlayTime(30.0f);
        ASSERT_FLOAT_EQ(scene.sound->MasterVolume(), kVolume) << name;

        const auto routine = outcome == Outcome::RewardedWatched
                                 ? scene.Run(scene.pacing.CoShowRewarded(scene.Services()))
                                 : scene.Offer();
        if (outcome != Outcome::NotReady) {
            ASSERT_TRUE(scene.ads->Playing()) << name;
            // The fade to silence has to be complete within this second.
            scene.runtime.StepSeconds(1.0);
            EXPECT_FLOAT_EQ(scene.sound->MasterVolume(), scene.sound->SilenceThresholdDb()) << name;
        }
        switch (outcome) {
        case Outcome::Closed:
            sdk.Raise(Kind::InterstitialHidden);
            break;
        case Outcome::DisplayFailed:
            sdk.Raise(Kind::InterstitialDisplayFailed);
            break;
        case Outcome::EmergencyButton:
            // With the second stepped above, the tap comes five seconds into the ad; the button
            // must be on screen and accept taps by then.
            scene.runtime.StepSeconds(4.0);
            scene.Tap(Sdk::ScreenRectOf(scene.scene, *scene.emergencyButton->targetGraphic()));
            break;
        case Outcome::RewardedWatched:
            // The reward is raised before the closing, and both name the rewarded unit because
            // `Raise` would otherwise use the interstitial one.
            sdk.Raise(Kind::RewardedRewardReceived, AdTest::kRewarded);
            sdk.Raise(Kind::RewardedHidden, AdTest::kRewarded);
            break;
        case Outcome::RoutineStopped:
            // Stops the routine from outside while the SDK has reported nothing, so the volume
            // must come back without the rest of the routine running.
            scene.scene.routines().Stop(routine);
            break;
        case Outcome::NotReady:
            break;
        }
        ASSERT_TRUE(scene.Finish(routine)) << name;
        scene.runtime.StepSeconds(0.5);
        EXPECT_FLOAT_EQ(scene.sound->MasterVolume(), kVolume) << name;
    }
}

// Guards against saving the half-faded level: a second routine that took the current volume as the
// one to restore would leave the game too quiet for good.
TEST(InterstitialPacing, ARoutineStartedWhileTheVolumeFadesBackRestoresTheLevelFromBeforeTheFirst) {
    PacingScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    scene.LoadInterstitial(sdk);
    scene.SetPlayTime(30.0f);
    const auto offer = scene.Offer();
    scene.runtime.StepSeconds(2.0);
    sdk.Raise(Kind::InterstitialHidden);
    ASSERT_TRUE(scene.Finish(offer));
    // Half of the half second the volume has to come back, so the next routine starts in the
    // middle of the fade.
    scene.runtime.StepSeconds(0.25);
    // The level must still be below -6 - 10 = -16; otherwise the fade is nearly over and the rest
    // of the test would prove little.
    ASSERT_LT(scene.sound->MasterVolume(), kVolume - 10.0f) << "halfway back";

    // The player asks for a rewarded ad now; none is loaded, so the routine ends at once.
    ASSERT_TRUE(scene.Finish(scene.Run(scene.pacing.CoShowRewarded(scene.Services()))));
    scene.runtime.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(scene.sound->MasterVolume(), kVolume);
}

TEST(InterstitialPacing, TheStoreReviewReplacesOneOfferOncePerInstallAtTwentyMinutesOfPlay) {
    // Declared outside the inner block so the saved data outlives the first scene. That scene is
    // destroyed at the end of the block, before the second opens the same directory, as in a
    // restart.
    const TestSupport::TempDirectory data;
    {
        PacingScene scene(data.path());
        FakeAdMediation& sdk = scene.UseFake();
        Sdk::LocalReviewService& review = Sdk::LocalReviewService::Install(scene.scene);
        scene.Start();
        scene.LoadInterstitial(sdk);
        // Well past the 30 second interval, so only the total play time decides between review and
        // interstitial.
        scene.SetPlayTime(40.0f);

        // Set directly before the offer, with no frame between, because each stepped frame of play
        // adds to the total and could carry it over 1200.
        scene.store.saveData().totalPlayTime = 1199.0;
        const auto first = scene.Offer();
        EXPECT_FALSE(review.DialogShowing());
        EXPECT_EQ(sdk.Count("ShowInterstitial"), 1u) << "below the threshold: the interstitial";
        sdk.Raise(Kind::InterstitialHidden);
        ASSERT_TRUE(scene.Finish(first));

        scene.LoadInterstitial(sdk);
        scene.SetPlayTime(40.0f);
        // Exactly the threshold, which already counts, as the log line `1200 >= 1200` below
        // confirms. It is set after loading, whose frames would add to it.
        scene.store.saveData().totalPlayTime = 1200.0;
        const auto offer = scene.Offer();
        scene.runtime.StepSeconds(1.0);
        ASSERT_TRUE(review.DialogShowing());
        scene.Tap(review.NotNowButtonScreenRect());
        ASSERT_TRUE(scene.Finish(offer));
        EXPECT_EQ(sdk.Count("ShowInterstitial"), 1u) << "no interstitial on the review's offer";
        EXPECT_FALSE(scene.pacing.LastInterstitialShown());
        // The review did not reset the timer, which is why the offer below needs neither a new
        // `SetPlayTime` nor another load.
        EXPECT_GE(scene.pacing.InterstitialTimer(), 40.0f) << "and the interval keeps running";
        EXPECT_EQ(scene.EventCount("qv_store_review"), 1u);
        EXPECT_EQ(scene.InfoLines("StoreReview: "), std::vector<std::string>{"StoreReview: 1200 >= 1200"});
        EXPECT_TRUE(scene.store.saveData().reviewRequested);

        const auto next = scene.Offer();
        EXPECT_EQ(sdk.Count("ShowInterstitial"), 2u) << "the next offer shows the interstitial";
        sdk.Raise(Kind::InterstitialHidden);
        ASSERT_TRUE(scene.Finish(next));
    }
    PacingScene restarted(data.path());
    FakeAdMediation& sdk = restarted.UseFake();
    Sdk::LocalReviewService& review = Sdk::LocalReviewService::Install(restarted.scene);
    restarted.Start();
    restarted.LoadInterstitial(sdk);
    // Shows that the play time was saved. Without this check a missing dialog could simply mean
    // that the total had started again from zero.
    EXPECT_GE(restarted.store.saveData().totalPlayTime, 1200.0);
    restarted.SetPlayTime(40.0f);
    // The ad is left open to the end of the test; only the choice made by the offer matters here.
    restarted.Offer();
    restarted.runtime.StepSeconds(1.0);
    EXPECT_FALSE(review.DialogShowing()) << "never again on this install";
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 1u);
    // The new scene has its own event list, so the event from the first run is not counted.
    EXPECT_EQ(restarted.EventCount("qv_store_review"), 0u);
}
