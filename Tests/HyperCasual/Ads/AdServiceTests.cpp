/*
 * Drives the ad service frame by frame in a simulated scene and checks how it loads, shows,
 * reports and recovers. A test picks a scripted SDK with UseFake or the local one with UseLocal,
 * calls Start, then steps the runtime. With the fake, Raise plays the SDK's notifications by hand;
 * with the local SDK, taps on its views cause them. Results are read from the SDK's call counts,
 * the analytics and attribution records, the log and the service's own state.
 */
#include "HyperCasual/Touch/FullScreenInputHandler.h"
#include "Tests/HyperCasual/Ads/AdTestScene.h"

#include <gtest/gtest.h>

using AdTest::AdScene;
using AdTest::FakeAdMediation;
using AdTest::kInterstitial;
using AdTest::kRewarded;
using Kind = Sdk::AdNotificationKind;
using Engine::LogType;

namespace {

// Steps until the SDK has been asked to load `count` interstitials in all (at most `seconds`).
bool StepUntilLoads(AdScene& scene, const FakeAdMediation& sdk, const char* call, std::size_t count,
                    double seconds) {
    // Time is counted at 64 frames to the second. The call count is checked before each step, so a
    // total already reached returns without moving time.
    for (int frame = 0; frame < static_cast<int>(seconds * 64) && sdk.Count(call) < count; ++frame) {
        scene.runtime.Step();
    }
    return sdk.Count(call) >= count;
}

// A started service whose SDK has a loaded interstitial (found by the next poll).
struct ReadyScene {
    ReadyScene() {
        scene.Start();
        sdk.interstitialReady = true;
        scene.runtime.StepSeconds(1.1);
    }
    // The order of these members matters: sdk is initialised by a call on scene, so scene must be
    // constructed first. Both are ready before the constructor body runs, so the fake is in place
    // when Start is called.
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
};

} // namespace

TEST(AdService, ConsecutiveLoadFailuresRetryAfter2To64SecondsAndAReadyPollResetsTheCount) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    for (std::size_t load = 1; load <= 8; ++load) {
        // The 70 s allowance is longer than the longest wait of 64 s, so a miss means that the
        // load never came.
        ASSERT_TRUE(StepUntilLoads(scene, sdk, "LoadInterstitial", load, 70.0)) << "load " << load;
        // The eighth load is left unanswered, giving eight loads with seven gaps between them, and
        // is the one that the ready poll below completes.
        if (load < 8) {
            sdk.Raise(Kind::InterstitialLoadFailed);
        }
    }
    const std::vector<double> times = sdk.Times("LoadInterstitial");
    // The wait doubles with each failure in a row, 2 to the power of the count, and stays at 64
    // from the sixth on.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(times[i + 1] - times[i], expected[i]) << "retry " << i + 1;
    }
    EXPECT_EQ(
        scene.InfoLines("Interstitial Load Failed"),
        (std::vector<std::string>{"Interstitial Load Failed: 1 t=2", "Interstitial Load Failed: 2 t=4",
                                  "Interstitial Load Failed: 3 t=8", "Interstitial Load Failed: 4 t=16",
                                  "Interstitial Load Failed: 5 t=32", "Interstitial Load Failed: 6 t=64",
                                  "Interstitial Load Failed: 7 t=64"}));

    sdk.interstitialReady = true;
    scene.runtime.StepSeconds(1.0);
    EXPECT_TRUE(scene.ads->InterstitialReady());
    sdk.Raise(Kind::InterstitialHidden); // reloads at once
    scene.runtime.Step();
    sdk.Raise(Kind::InterstitialLoadFailed);
    // Without the reset by the ready poll this would be failure 8 with a wait of 64 s.
    EXPECT_EQ(scene.InfoLines("Interstitial Load Failed").back(), "Interstitial Load Failed: 1 t=2");
}

TEST(AdService, OfflineEveryLoadFailsAtOnceAndIsRetriedEveryTwoSeconds) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.online = false;
    scene.Start();
    scene.runtime.Step();
    EXPECT_EQ(scene.InfoLines("Interstitial Load Failed").size(), 1u);
    // Stops one frame short of the two seconds, so the next single step is the one that triggers
    // the retry.
    scene.runtime.StepSeconds(2.0 - AdScene::kFrame);
    EXPECT_EQ(scene.InfoLines("Interstitial Load Failed").size(), 1u);
    scene.runtime.Step();
    scene.runtime.StepSeconds(4.0);
    // The failures come at the first step and then at 2, 4 and 6 s. The count stays at 1 in each
    // line, so being offline does not lengthen the wait.
    EXPECT_EQ(scene.InfoLines("Interstitial Load Failed"),
              std::vector<std::string>(4, "Interstitial Load Failed: 1 t=2"));
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 0u) << "nothing reaches the SDK offline";
}

TEST(AdService, AnOutstandingRewardedLoadHoldsBackTheInterstitialCountdown) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    ASSERT_TRUE(StepUntilLoads(scene, sdk, "LoadInterstitial", 1, 1.0));
    sdk.Raise(Kind::InterstitialLoadFailed); // next try in 2 s
    scene.ads->LoadRewarded();
    scene.runtime.Step();
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1u);
    // Ten seconds is far more than the 2 s left on the countdown, so only the outstanding rewarded
    // load can be holding it back.
    scene.runtime.StepSeconds(10.0);
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 1u) << "frozen while the rewarded ad loads";

    sdk.rewardedReady = true;
    scene.runtime.StepSeconds(1.0);
    ASSERT_TRUE(scene.ads->RewardedReady());
    // The time spent waiting was not counted: the interstitial does not load the moment the
    // rewarded ad is found.
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 1u);
    scene.runtime.StepSeconds(2.0);
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 2u) << "the countdown resumes once the rewarded ad is in";
}

TEST(AdService, OneClickEventPerFullScreenAdAndPerBannerImpression) {
    ReadyScene ready;
    AdScene& scene = ready.scene;
    FakeAdMediation& sdk = ready.sdk;
    for (int ad = 0; ad < 2; ++ad) {
        sdk.interstitialReady = true;
        scene.runtime.StepSeconds(1.0);
        const auto routine = scene.Run(scene.ads->CoShowInterstitial(std::string("level_end")));
        ASSERT_TRUE(scene.ads->Playing());
        // A click before this minimum would be dropped, and the test would then see no event for
        // the wrong reason.
        scene.runtime.StepSeconds(Velkor::HyperCasual::AdService::kMinShownBeforeClick);
        sdk.Raise(Kind::InterstitialClicked);
        // The second click on the same ad must add nothing: two ads with two clicks each give the
        // two events expected below.
        sdk.Raise(Kind::InterstitialClicked);
        sdk.Raise(Kind::InterstitialHidden);
        scene.runtime.Step();
        EXPECT_FALSE(scene.Running(routine));
    }
    EXPECT_EQ(scene.EventCount("qv_ad_click"), 2u);

    sdk.Raise(Kind::BannerRevenuePaid, AdTest::kBanner, 0.0005);
    sdk.Raise(Kind::BannerClicked, AdTest::kBanner);
    sdk.Raise(Kind::BannerClicked, AdTest::kBanner);
    // A new paid impression opens the banner to one more click. Its three clicks over two
    // impressions add two events to the earlier two, making four.
    sdk.Raise(Kind::BannerRevenuePaid, AdTest::kBanner, 0.0005); // the next impression
    sdk.Raise(Kind::BannerClicked, AdTest::kBanner);
    EXPECT_EQ(scene.EventCount("qv_ad_click"), 4u);
    const auto& click = scene.firebase.events.back();
    EXPECT_EQ(click.CustomName(), "qv_ad_click");
    ASSERT_EQ(click.Parameters().size(), 1u);
    EXPECT_EQ(click.Parameters()[0].CustomName(), "placement");
    EXPECT_EQ(click.Parameters()[0].StringValue(), "banner");
}

TEST(AdService, AFullScreenClickCountsOnlyOnceTheAdHasBeenShownForHalfASecond) {
    struct Case {
        const char* name;
        bool rewarded;
        std::optional<double> clickAfter; // none: the click comes before any ad was shown
        std::size_t events;
    };
    const Case cases[] = {
        {"before any ad", false, std::nullopt, 0},
        {"at 0.2 s", false, 0.2, 0},
        {"at 1 s", false, 1.0, 1},
        {"a rewarded ad at 0.2 s", true, 0.2, 0},
        {"a rewarded ad at 1 s", true, 1.0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ReadyScene ready;
        AdScene& scene = ready.scene;
        const Kind clicked = test.rewarded ? Kind::RewardedClicked : Kind::InterstitialClicked;
        if (test.clickAfter) {
            // Both formats are loaded whichever is shown, so the rows differ only in the ad's kind
            // and the time of the click.
            ready.sdk.rewardedReady = true;
            scene.ads->LoadRewarded();
            scene.runtime.StepSeconds(1.1);
            scene.Run(test.rewarded ? scene.ads->CoShowRewarded()
                                    : scene.ads->CoShowInterstitial(std::nullopt));
            ASSERT_TRUE(scene.ads->Playing());
            scene.runtime.StepSeconds(*test.clickAfter);
        }
        // In the first row no ad was ever shown, so the notification arrives with no showing time
        // to measure against.
        ready.sdk.Raise(clicked, test.rewarded ? kRewarded : kInterstitial);
        EXPECT_EQ(scene.EventCount("qv_ad_click"), test.events);
        const auto warnings = scene.Lines(LogType::Warning);
        // Exactly one warning mentions the click when it is dropped and none does when it counts,
        // so a click is never lost silently.
        EXPECT_EQ(
            std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& line) { return line.find("click") != std::string::npos; }),
            test.events == 0 ? 1 : 0)
            << "a dropped click is logged";
    }
}

TEST(AdService, OverTheLocalSdkNoPressOfTheGameBecomesAnAdClick) {
    AdScene scene;
    Sdk::LocalAdSettings settings;
    settings.initializationDelay = 0.25;
    Sdk::LocalAdMediation& sdk = scene.UseLocal(settings);
    // The SDK's own click notifications are counted apart from the service's events. Zero here
    // shows that the press was stopped in the SDK's view, before the service's half-second rule
    // could drop it.
    std::size_t sdkClicks = 0;
    for (const Kind kind : {Kind::InterstitialClicked, Kind::BannerClicked}) {
        sdk.Subscribe(kind, [&sdkClicks](const Sdk::AdNotification&) { ++sdkClicks; });
    }
    // The game's touch surface under the ads, as the game has it.
    scene.scene.CreateGameObject("Game").AddComponent<Velkor::HyperCasual::FullScreenInputHandler>();
    scene.Start();
    scene.runtime.StepSeconds(3.0);
    ASSERT_TRUE(scene.ads->InterstitialReady());
    const auto strip = sdk.BannerScreenRect();
    ASSERT_TRUE(strip.has_value());

    const glm::vec2 game{540.0f, 1200.0f};
    auto& input = scene.runtime;
    // Times are relative to the ad coming up at 0. Pointer 0 is released at 0.8 s, past the half
    // second, but its press began before the ad existed; pointer 1 presses on the ad too early.
    scene.RunTimeline({
        {-0.4, [&] { input.PointerDown(0, game); }}, // a swing, held on as the ad comes up
        {0.0, [&] { scene.Run(scene.ads->CoShowInterstitial(std::string("level_end"))); }},
        {0.2, [&] { input.PointerDown(1, game); }}, // the next swing's press, in the ad's first moments
        {0.3, [&] { input.PointerUp(1, game); }},
        {0.6, [&] { input.PointerMove(0, game + glm::vec2(0.0f, 300.0f)); }},
        {0.8, [&] { input.PointerUp(0, game + glm::vec2(0.0f, 300.0f)); }},
    });
    ASSERT_EQ(sdk.ShowingFullScreenFormat(), Sdk::AdFormat::Interstitial);
    EXPECT_EQ(sdkClicks, 0u);
    EXPECT_EQ(scene.EventCount("qv_ad_click"), 0u);

    scene.runtime.StepSeconds(0.2);
    // The timeline ended at 0.8 s and 0.2 s more have passed, so this press both begins on the ad
    // and is late enough to count.
    scene.Tap(sdk.AdBodyScreenRect()); // a fresh press at 1 s: the player's
    EXPECT_EQ(sdkClicks, 1u);
    EXPECT_EQ(scene.EventCount("qv_ad_click"), 1u);
    scene.runtime.StepSeconds(3.0);
    scene.Tap(sdk.CloseButtonScreenRect());
    ASSERT_FALSE(sdk.ShowingFullScreenFormat().has_value());

    // The press begins on the game and is released on the banner, so where it started decides, not
    // where it ended.
    scene.RunTimeline({
        {0.0, [&] { input.PointerDown(0, game); }},
        {0.3, [&] { input.PointerMove(0, strip->center()); }},
        {0.5, [&] { input.PointerUp(0, strip->center()); }},
    });
    EXPECT_EQ(sdkClicks, 1u) << "a press slid onto the banner from the game";
    // A whole tap on the strip does count, which shows that the banner was able to take clicks
    // during the slide above.
    scene.Tap(strip);
    EXPECT_EQ(sdkClicks, 2u);
    ASSERT_EQ(scene.EventCount("qv_ad_click"), 2u);
    EXPECT_EQ(scene.firebase.events.back().Parameters()[0].StringValue(), "banner");
}

TEST(AdService, RevenueIsReportedToAnalyticsAndAttributionOnlyWhenAboveZero) {
    ReadyScene ready;
    AdScene& scene = ready.scene;
    // A paid notification of zero must leave no trace in either analytics or attribution.
    ready.sdk.Raise(Kind::InterstitialRevenuePaid, kInterstitial, 0.0);
    ready.sdk.Raise(Kind::BannerRevenuePaid, AdTest::kBanner, 0.0);
    EXPECT_EQ(scene.EventCount("qv_revenue"), 0u);
    EXPECT_TRUE(scene.attribution->revenues.empty());

    ready.sdk.Raise(Kind::RewardedRevenuePaid, kRewarded, 0.02);
    ASSERT_EQ(scene.EventCount("qv_revenue"), 1u);
    const auto& event = scene.firebase.events.back();
    // The parameters are read by position: the ad format first, then the amount.
    EXPECT_EQ(event.Parameters()[0].StringValue(), "rewarded");
    EXPECT_DOUBLE_EQ(event.Parameters()[1].FloatValue(), 0.02);
    ASSERT_EQ(scene.attribution->revenues.size(), 1u);
    EXPECT_EQ(scene.attribution->revenues[0].network, "FakeNetwork");
    EXPECT_EQ(scene.attribution->revenues[0].adUnit, kRewarded);
    EXPECT_EQ(scene.attribution->revenues[0].placement, "sdk_placement");
}

TEST(AdService, AnAdThatNeverClosesGetsTheEmergencyButtonAfterFiveSeconds) {
    ReadyScene ready;
    AdScene& scene = ready.scene;
    EXPECT_FALSE(scene.EmergencyButtonShown());
    const auto routine = scene.Run(scene.ads->CoShowInterstitial(std::nullopt));
    // The two waits add up to 5.0 s, so the button must be absent at 4.9 s and present at the
    // limit.
    scene.runtime.StepSeconds(4.9);
    EXPECT_FALSE(scene.EmergencyButtonShown());
    // AnyVisible stays false although an ad is playing; here it turns true together with the
    // emergency button.
    EXPECT_FALSE(scene.ads->AnyVisible());
    scene.runtime.StepSeconds(0.1);
    ASSERT_TRUE(scene.EmergencyButtonShown());
    EXPECT_TRUE(scene.ads->AnyVisible());
    EXPECT_TRUE(scene.ads->Playing());

    scene.Tap(Sdk::ScreenRectOf(scene.scene, *scene.emergencyButton->targetGraphic()));
    scene.runtime.Step();
    EXPECT_FALSE(scene.Running(routine));
    EXPECT_FALSE(scene.ads->Playing());
    // An ad ended by the button still counts as shown, unlike one that failed to display.
    EXPECT_TRUE(scene.ads->LastAdShown());
    EXPECT_FALSE(scene.EmergencyButtonShown());
}

TEST(AdService, CountryCodesThatNameChinaSetIsInChina) {
    // Two-letter, three-letter and full names are recognised, in upper or lower case for the
    // two-letter code. An empty code is simply not China.
    const std::pair<const char*, bool> cases[] = {{"cn", true},    {"CN", true},  {"CHN", true},
                                                  {"China", true}, {"US", false}, {"us", false},
                                                  {"", false}};
    for (const auto& [code, inChina] : cases) {
        AdScene scene;
        // The configuration is set before Start, since the service learns the country from the
        // SDK's start.
        scene.UseFake().configuration = Sdk::AdSdkConfiguration{std::string(code)};
        scene.Start();
        EXPECT_EQ(scene.ads->IsInChina(), inChina) << code;
    }
    AdScene absent;
    // A missing code is a different case from an empty one: it is logged as an exception and
    // leaves the flag false.
    absent.UseFake().configuration = Sdk::AdSdkConfiguration{std::nullopt};
    absent.Start();
    EXPECT_FALSE(absent.ads->IsInChina());
    EXPECT_EQ(absent.Lines(LogType::Exception).size(), 1u) << "logged, and the service still becomes ready";
}

TEST(AdService, AnAppWithoutAnInterstitialUnitNeverLoadsShowsOrPollsOne) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    auto keys = std::make_unique<AdTest::UnitKeys>();
    keys->rewarded = kRewarded;
    // An empty unit name means the app has no such ad.
    keys->interstitial = "";
    scene.Start(std::move(keys));
    scene.runtime.StepSeconds(10.0);
    const auto routine = scene.Run(scene.ads->CoShowInterstitial(std::nullopt));
    EXPECT_FALSE(scene.Running(routine));
    // The counts cannot be negative, so a sum of zero proves that each of the three calls is
    // absent.
    EXPECT_EQ(
        sdk.Count("LoadInterstitial") + sdk.Count("IsInterstitialReady") + sdk.Count("ShowInterstitial"), 0u);
    EXPECT_EQ(sdk.Subscribers(Kind::InterstitialHidden), 0u);
    // Having no unit is not the same as having nothing ready: the event that the next test expects
    // must not be sent here.
    EXPECT_EQ(scene.EventCount("qv_interstitial_not_ready"), 0u);
}

TEST(AdService, NothingReadyQueuesOneNotReadyEventAndPlaysNothing) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    const auto routine = scene.Run(scene.ads->CoShowInterstitial(std::nullopt));
    // No frame is stepped after Run, so the routine has to finish at once instead of waiting for
    // an ad to load.
    EXPECT_FALSE(scene.Running(routine));
    EXPECT_FALSE(scene.ads->Playing());
    EXPECT_EQ(scene.EventCount("qv_interstitial_not_ready"), 1u);
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 0u);
}

TEST(AdService, ADisplayFailureIsReportedLeavesTheAdUnshownAndReloads) {
    ReadyScene ready;
    AdScene& scene = ready.scene;
    // Loads made while getting ready are counted first, so the check at the end sees only the one
    // caused by the failure.
    const std::size_t loads = ready.sdk.Count("LoadInterstitial");
    scene.Run(scene.ads->CoShowInterstitial(std::nullopt));
    ready.sdk.Raise(Kind::InterstitialDisplayFailed);
    // The failure is raised outside the routine, which gets this frame to notice it and finish.
    scene.runtime.Step();
    EXPECT_FALSE(scene.ads->Playing());
    EXPECT_FALSE(scene.ads->LastAdShown());
    ASSERT_EQ(scene.EventCount("qv_error"), 1u);
    EXPECT_EQ(scene.firebase.events.back().Parameters()[0].StringValue(),
              "AddService.InterstitialDisplayFailed");
    EXPECT_EQ(ready.sdk.Count("LoadInterstitial"), loads + 1);
}

TEST(AdService, ARewardedAdReloadsAtOnceOnlyWhenItGrantedNoReward) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    scene.Start();
    sdk.rewardedReady = true;
    // One full viewing: load, wait for the ready poll, show, optionally reward, hide. The reward
    // is raised before the hiding, because the choice to reload depends on whether one was
    // received. An ASSERT that fails in here leaves only the lambda, not the test.
    const auto watch = [&](bool rewarded) {
        scene.ads->LoadRewarded();
        scene.runtime.StepSeconds(1.1);
        ASSERT_TRUE(scene.ads->RewardedReady());
        scene.Run(scene.ads->CoShowRewarded());
        if (rewarded) {
            sdk.Raise(Kind::RewardedRewardReceived, kRewarded);
        }
        sdk.Raise(Kind::RewardedHidden, kRewarded);
        // Half a second leaves room for an immediate reload to reach the SDK before the calls are
        // counted.
        scene.runtime.StepSeconds(0.5);
        EXPECT_EQ(scene.ads->LastRewardedReceived(), rewarded);
        EXPECT_TRUE(scene.ads->LastAdShown());
    };
    watch(false);
    // The first load was asked for by the test and the second by the service itself after the ad
    // was hidden.
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 2u) << "no reward: a new load at once";
    watch(true);
    // The count is taken afresh after the rewarded viewing, so five quiet seconds can be measured
    // without knowing the total.
    const std::size_t loads = sdk.Count("LoadRewardedAd");
    scene.runtime.StepSeconds(5.0);
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), loads) << "rewarded: idle until the next LoadRewarded";
    EXPECT_TRUE(Velkor::HyperCasual::AdLoadTimer::IsIdle(scene.ads->RewardedLoadTimer()));
}

TEST(AdService, LoadRewardedIsIgnoredWithoutARewardedUnitSoInterstitialsKeepLoading) {
    AdScene scene;
    FakeAdMediation& sdk = scene.UseFake();
    auto keys = std::make_unique<AdTest::UnitKeys>();
    // The rewarded unit is left unset. If LoadRewarded were accepted anyway, its load could not
    // complete and would freeze the interstitial countdown.
    keys->interstitial = kInterstitial;
    scene.Start(std::move(keys));
    ASSERT_TRUE(StepUntilLoads(scene, sdk, "LoadInterstitial", 1, 1.0));
    sdk.Raise(Kind::InterstitialLoadFailed);
    scene.ads->LoadRewarded();
    // Just over the 2 s wait after a first failure, so the second interstitial load must have
    // happened.
    scene.runtime.StepSeconds(2.1);
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 2u);
    EXPECT_TRUE(Velkor::HyperCasual::AdLoadTimer::IsIdle(scene.ads->RewardedLoadTimer()));
}

TEST(AdService, WithoutAWorkingSdkTheServiceRunsWithoutAds) {
    AdScene refusing;
    FakeAdMediation& sdk = refusing.UseFake();
    sdk.initializeThrows = true;
    refusing.Start();
    EXPECT_EQ(refusing.Lines(LogType::Exception), std::vector<std::string>{"the SDK refuses to start"});
    refusing.runtime.StepSeconds(3.0);
    // Three seconds would have been enough for loads and polls, so a single recorded call shows
    // that the service gave up on the SDK.
    EXPECT_EQ(sdk.calls.size(), 1u) << "only the initialisation was tried";

    // Neither UseFake nor UseLocal is called, so the service starts with no SDK. Showing an ad
    // must then end at once instead of leaving the caller waiting.
    AdScene none;
    none.Start();
    EXPECT_EQ(none.Lines(LogType::Error).back(), "AdService: no ad-mediation SDK; running without ads");
    const auto routine = none.Run(none.ads->CoShowInterstitial(std::nullopt));
    EXPECT_FALSE(none.Running(routine));
}

TEST(AdService, OverTheLocalSdkATestAdPaysIsClickedAndClosesByItsButton) {
    AdScene scene;
    Sdk::LocalAdSettings settings;
    settings.initializationDelay = 0.25;
    Sdk::LocalAdMediation& sdk = scene.UseLocal(settings);
    scene.Start();
    scene.runtime.StepSeconds(3.0);
    ASSERT_TRUE(scene.ads->InterstitialReady());
    EXPECT_TRUE(sdk.BannerScreenRect().has_value()) << "the first banner load shows it";

    const auto routine = scene.Run(scene.ads->CoShowInterstitial(std::string("level_end")));
    scene.runtime.Step();
    // Revenue arrives in order, the banner's first, which is why the interstitial is looked up at
    // index 1 below.
    EXPECT_EQ(scene.EventCount("qv_revenue"), 2u) << "the banner's impression and the interstitial's";
    ASSERT_EQ(scene.attribution->revenues.size(), 2u);
    EXPECT_EQ(scene.attribution->revenues[1].placement, "level_end");
    // Presses in the ad's first moments are ignored by the view, so an earlier tap would make no
    // click.
    scene.runtime.StepSeconds(Sdk::FullScreenAdView::kIgnorePressesFor);
    scene.Tap(sdk.AdBodyScreenRect());
    // The second tap lands on the same ad and must not add a click event.
    scene.Tap(sdk.AdBodyScreenRect());
    EXPECT_EQ(scene.EventCount("qv_ad_click"), 1u);

    scene.runtime.StepSeconds(3.0);
    scene.Tap(sdk.CloseButtonScreenRect());
    scene.runtime.Step();
    EXPECT_FALSE(scene.Running(routine));
    EXPECT_TRUE(scene.ads->LastAdShown());
    // Time for the service to ask for another ad and for the local SDK to finish loading it.
    scene.runtime.StepSeconds(2.5);
    EXPECT_TRUE(scene.ads->InterstitialReady()) << "the next one is loaded";
}

TEST(AdService, OverAStuckLocalSdkTheEmergencyButtonEndsTheAd) {
    AdScene scene;
    Sdk::LocalAdSettings settings;
    // The close button can still be tapped, but the SDK does not report the ad as hidden, so the
    // routine has nothing to end on.
    settings.neverReportClosed = true;
    Sdk::LocalAdMediation& sdk = scene.UseLocal(settings);
    scene.Start();
    scene.runtime.StepSeconds(3.0);
    const auto routine = scene.Run(scene.ads->CoShowInterstitial(std::nullopt));
    scene.runtime.StepSeconds(3.0);
    scene.Tap(sdk.CloseButtonScreenRect());
    scene.runtime.StepSeconds(1.0);
    EXPECT_TRUE(scene.ads->Playing()) << "no hidden notification came";
    // The waits since the ad came up now add up to 5 s (3, 1 and 1), when the emergency button
    // appears and can be tapped.
    scene.runtime.StepSeconds(1.0);
    scene.Tap(Sdk::ScreenRectOf(scene.scene, *scene.emergencyButton->targetGraphic()));
    scene.runtime.Step();
    EXPECT_FALSE(scene.Running(routine));
    EXPECT_TRUE(scene.ads->LastAdShown());
}
