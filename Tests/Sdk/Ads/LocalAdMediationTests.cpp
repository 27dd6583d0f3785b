/*
 * Runs a simulated ad service through its whole life on a stepped clock: initialise, load, show,
 * press, pay and close, for interstitials, rewarded ads and banners. Delays are measured in
 * runtime time, so nothing moves until a test steps the runtime. What happens is reported as
 * notifications that wait in a queue until a later step, which is why many checks follow an extra
 * step. MediationScene records them in order, and tests compare running totals per kind.
 */
#include "Sdk/Ads/LocalAdMediation.h"
#include "Tests/Sdk/LocalScreenScene.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using Sdk::AdFormat;
using Kind = Sdk::AdNotificationKind;

namespace {

const std::string kInterstitial = "0123456789abcdef";
const std::string kRewarded = "fedcba9876543210";
const std::string kBanner = "00112233aabbccdd";

// Quick settings: initialised in a quarter second, loads in half a second.
Sdk::LocalAdSettings QuickSettings() {
    Sdk::LocalAdSettings settings;
    // Multiples of the 1/64 s frame used here, 16 frames for 0.25 and 32 for 0.5, so a test can
    // stop exactly one frame short.
    settings.initializationDelay = 0.25;
    settings.interstitial.loadLatency = 0.5;
    settings.rewarded.loadLatency = 0.5;
    settings.banner.loadLatency = 0.5;
    return settings;
}

// A plain struct made inside each test, since tests need their own settings and sometimes two
// scenes at once. The base holds the scene that ads is installed into, so it is built first.
struct MediationScene : SdkTest::LocalScreenScene {
    explicit MediationScene(Sdk::LocalAdSettings settings = QuickSettings())
        : ads(Sdk::LocalAdMediation::Install(scene, std::move(settings))) {
        // Walks the kinds by number from 0, so the enumeration must stay without gaps and
        // RewardedRewardReceived must stay last; a kind placed after it would not be recorded.
        for (int kind = 0; kind <= static_cast<int>(Kind::RewardedRewardReceived); ++kind) {
            ads.Subscribe(static_cast<Kind>(kind),
                          [this](const Sdk::AdNotification& n) { received.push_back(n); });
        }
    }
    void Initialize() {
        ads.Initialize();
        // Steps exactly the delay from QuickSettings. The assertion returns from this helper only,
        // not from the test that called it.
        runtime.StepSeconds(0.25);
        ASSERT_TRUE(ads.IsInitialized());
    }
    std::size_t Count(Kind kind) const {
        std::size_t count = 0;
        for (const auto& n : received) {
            count += n.kind == kind ? 1 : 0;
        }
        return count;
    }
    const Sdk::AdNotification& Last(Kind kind) const {
        // Searches from the newest. The reference points into received and is good only until
        // another notification is added.
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->kind == kind) {
                return *it;
            }
        }
        throw std::logic_error("no such notification");
    }
    void LoadAndWait(const std::string& unit, AdFormat format) {
        // Any format but Rewarded loads an interstitial. After the wait the ad's readiness can be
        // asked at once, but a test that counts the load's notification steps once more first.
        format == AdFormat::Rewarded ? ads.LoadRewardedAd(unit) : ads.LoadInterstitial(unit);
        runtime.StepSeconds(0.5);
    }

    Sdk::LocalAdMediation& ads;
    std::vector<Sdk::AdNotification> received;
};

} // namespace

TEST(LocalAdMediation, InitialisesAfterItsDelayWithTheConfiguredCountry) {
    MediationScene scene;
    EXPECT_FALSE(scene.ads.GetSdkConfiguration().has_value());
    scene.ads.SetCountryCode("cn");
    scene.ads.Initialize();
    scene.runtime.Step(15); // 0.234 s
    EXPECT_FALSE(scene.ads.IsInitialized());
    scene.runtime.Step();
    ASSERT_TRUE(scene.ads.IsInitialized());
    EXPECT_EQ(scene.ads.GetSdkConfiguration()->countryCode, "cn");
    // Takes effect on the configuration after initialisation too, and an absent country is
    // reported as absent, not as a default.
    scene.ads.SetCountryCode(std::nullopt);
    EXPECT_FALSE(scene.ads.GetSdkConfiguration()->countryCode.has_value());

    Sdk::LocalAdSettings failing = QuickSettings();
    failing.failInitialization = true;
    MediationScene broken(failing);
    // This failure is thrown straight from the call, while a failed load is reported as a
    // notification.
    EXPECT_THROW(broken.ads.Initialize(), std::runtime_error);
}

TEST(LocalAdMediation, LoadsFinishAfterTheLatencyAndFailWithoutFillOrConnection) {
    MediationScene scene;
    scene.ads.LoadInterstitial(kInterstitial);
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::InterstitialLoadFailed), 1u) << "before initialisation every load fails";
    EXPECT_EQ(scene.Last(Kind::InterstitialLoadFailed).error->code,
              Sdk::LocalAdMediation::kErrorNotInitialized);

    scene.Initialize();
    scene.ads.LoadInterstitial(kInterstitial);
    scene.runtime.StepSeconds(0.5 - SdkTest::LocalScreenScene::kFrame);
    EXPECT_FALSE(scene.ads.IsInterstitialReady(kInterstitial));
    scene.runtime.Step();
    EXPECT_TRUE(scene.ads.IsInterstitialReady(kInterstitial));
    EXPECT_FALSE(scene.ads.IsRewardedAdReady(kInterstitial)) << "readiness is per format";

    // Cut off before the load begins, so the load ends in the connection error and the unit does
    // not become ready.
    scene.online = false;
    scene.LoadAndWait(kRewarded, AdFormat::Rewarded);
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::RewardedLoadFailed), 1u);
    EXPECT_EQ(scene.Last(Kind::RewardedLoadFailed).error->code, Sdk::LocalAdMediation::kErrorNoConnection);
    EXPECT_FALSE(scene.ads.IsRewardedAdReady(kRewarded));

    Sdk::LocalAdSettings empty = QuickSettings();
    // At a fill rate of 0 no request finds an ad, so the outcome does not depend on a random draw.
    empty.rewarded.fillRate = 0.0;
    MediationScene unfilled(empty);
    unfilled.Initialize();
    unfilled.LoadAndWait(kRewarded, AdFormat::Rewarded);
    unfilled.runtime.Step();
    ASSERT_EQ(unfilled.Count(Kind::RewardedLoadFailed), 1u);
    EXPECT_EQ(unfilled.Last(Kind::RewardedLoadFailed).error->code, Sdk::LocalAdMediation::kErrorNoFill);
}

TEST(LocalAdMediation, AnInterstitialPaysOnShowCountsEveryBodyPressAndClosesOnlyByItsButton) {
    MediationScene scene;
    scene.Initialize();
    scene.LoadAndWait(kInterstitial, AdFormat::Interstitial);
    scene.ads.ShowInterstitial(kInterstitial, std::string("level_end"), std::nullopt);
    EXPECT_EQ(scene.Count(Kind::InterstitialRevenuePaid), 0u)
        << "notifications wait for the main-thread queue";
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::InterstitialRevenuePaid), 1u);
    const Sdk::AdInfo& paid = scene.Last(Kind::InterstitialRevenuePaid).info;
    // The setting is an eCPM, the price of a thousand impressions, so one impression at 10 pays
    // 0.01.
    EXPECT_DOUBLE_EQ(paid.revenue, 10.0 / 1000.0);
    EXPECT_EQ(paid.placement, "level_end");
    EXPECT_EQ(paid.adUnitIdentifier, kInterstitial);
    EXPECT_EQ(paid.networkName, "Local Test Network");
    EXPECT_EQ(scene.ads.ShowingFullScreenFormat(), AdFormat::Interstitial);
    EXPECT_FALSE(scene.ads.IsInterstitialReady(kInterstitial));

    EXPECT_FALSE(scene.ads.CloseButtonScreenRect().has_value()) << "no close button for the first 3 s";
    // Presses in this first stretch are ignored, so the taps wait until it is over.
    scene.runtime.StepSeconds(Sdk::FullScreenAdView::kIgnorePressesFor);
    scene.Tap(scene.ads.AdBodyScreenRect());
    scene.Tap(scene.ads.AdBodyScreenRect());
    EXPECT_EQ(scene.Count(Kind::InterstitialClicked), 2u) << "the SDK reports every press";
    EXPECT_EQ(scene.Count(Kind::InterstitialHidden), 0u);

    scene.runtime.StepSeconds(3.0);
    const auto close = scene.ads.CloseButtonScreenRect();
    ASSERT_TRUE(close.has_value());
    // 540 is half of the 1080-wide screen, and y grows upwards, the banner's bottom edge being 0.
    EXPECT_GT(close->min.x, 540.0f) << "top right";
    EXPECT_GT(close->min.y, 1800.0f);
    scene.Tap(close);
    EXPECT_EQ(scene.Count(Kind::InterstitialHidden), 1u);
    EXPECT_EQ(scene.Count(Kind::InterstitialClicked), 2u) << "the close button is not the ad's body";
    EXPECT_FALSE(scene.ads.ShowingFullScreenFormat().has_value());

    // No load in between, so this show has nothing to present and fails.
    scene.ads.ShowInterstitial(kInterstitial, std::nullopt, std::nullopt);
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::InterstitialDisplayFailed), 1u) << "a shown ad is used up";
    EXPECT_EQ(scene.Last(Kind::InterstitialDisplayFailed).error->code, Sdk::LocalAdMediation::kErrorNotReady);
}

TEST(LocalAdMediation, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
    Sdk::LocalAdSettings settings = QuickSettings();
    settings.rewarded.closeButtonAfter = 1.0; // skippable after a second
    MediationScene scene(settings);
    scene.Initialize();

    scene.LoadAndWait(kRewarded, AdFormat::Rewarded);
    scene.ads.ShowRewardedAd(kRewarded, std::nullopt, std::nullopt);
    scene.runtime.StepSeconds(1.0);
    scene.Tap(scene.ads.CloseButtonScreenRect());
    EXPECT_EQ(scene.Count(Kind::RewardedHidden), 1u);
    EXPECT_EQ(scene.Count(Kind::RewardedRewardReceived), 0u) << "skipped after 1 s of 5";

    scene.LoadAndWait(kRewarded, AdFormat::Rewarded);
    scene.ads.ShowRewardedAd(kRewarded, std::nullopt, std::nullopt);
    // The full 5 s length of the ad, then one step for the queued reward to arrive.
    scene.runtime.StepSeconds(5.0);
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::RewardedRewardReceived), 1u);
    // The one close counted is the skipped ad's; this ad stays open until the tap below makes it
    // 2.
    EXPECT_EQ(scene.Count(Kind::RewardedHidden), 1u) << "the reward comes before the close";
    EXPECT_DOUBLE_EQ(scene.Last(Kind::RewardedRevenuePaid).info.revenue, 20.0 / 1000.0);
    scene.Tap(scene.ads.CloseButtonScreenRect());
    EXPECT_EQ(scene.Count(Kind::RewardedHidden), 2u);
}

TEST(LocalAdMediation, AStuckServiceClosesTheAdButNeverReportsIt) {
    Sdk::LocalAdSettings settings = QuickSettings();
    settings.neverReportClosed = true;
    MediationScene scene(settings);
    scene.Initialize();
    scene.LoadAndWait(kInterstitial, AdFormat::Interstitial);
    scene.ads.ShowInterstitial(kInterstitial, std::nullopt, std::nullopt);
    scene.runtime.StepSeconds(3.0);
    scene.Tap(scene.ads.CloseButtonScreenRect());
    // Gives a late report ten frames to turn up before its absence is checked.
    scene.runtime.Step(10);
    EXPECT_FALSE(scene.ads.ShowingFullScreenFormat().has_value());
    EXPECT_EQ(scene.Count(Kind::InterstitialHidden), 0u);
}

TEST(LocalAdMediation, AShownBannerPaysPerImpressionAndRefreshesWhileShown) {
    Sdk::LocalAdSettings settings = QuickSettings();
    // A refresh waits 2 s and then loads for 0.5 s, so the next impression comes after 2.5 s plus
    // one frame for its notification.
    settings.banner.refreshInterval = 2.0;
    MediationScene scene(settings);
    scene.Initialize();
    scene.ads.CreateBanner(kBanner, Sdk::BannerPosition::BottomCenter);
    scene.runtime.StepSeconds(0.5);
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::BannerLoaded), 1u);
    EXPECT_EQ(scene.Count(Kind::BannerRevenuePaid), 0u) << "not shown yet: no impression";
    EXPECT_FALSE(scene.ads.BannerScreenRect().has_value());

    scene.ads.ShowBanner(kBanner);
    scene.runtime.Step();
    ASSERT_EQ(scene.Count(Kind::BannerRevenuePaid), 1u);
    EXPECT_DOUBLE_EQ(scene.Last(Kind::BannerRevenuePaid).info.revenue, 0.5 / 1000.0);
    const auto strip = scene.ads.BannerScreenRect();
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->min.y, 0.0f) << "at the bottom";
    EXPECT_EQ(strip->size().x, 1080.0f) << "the screen's width";
    scene.Tap(strip);
    EXPECT_EQ(scene.Count(Kind::BannerClicked), 1u);

    scene.runtime.StepSeconds(2.5 + SdkTest::LocalScreenScene::kFrame);
    EXPECT_EQ(scene.Count(Kind::BannerLoaded), 2u);
    EXPECT_EQ(scene.Count(Kind::BannerRevenuePaid), 2u) << "the refreshed ad is a new impression";

    scene.ads.HideBanner(kBanner);
    // Long enough for two more refreshes at 2.5 s each, had the banner stayed visible.
    scene.runtime.StepSeconds(6.0);
    EXPECT_EQ(scene.Count(Kind::BannerRevenuePaid), 2u) << "a hidden banner does not refresh";
}

TEST(LocalAdMediation, OnlyAPressThatBeginsAndEndsOnTheShownAdIsAClick) {
    // One finger's gesture, in seconds from the moment the ad appears (negative: before): where it goes
    // down, and where it lifts (sliding there half-way through when that is elsewhere).
    struct Gesture {
        std::int32_t pointer;
        double down;
        glm::vec2 from;
        double up;
        glm::vec2 to;
    };
    struct Case {
        const char* name;
        AdFormat format;
        std::vector<Gesture> gestures;
        std::size_t clicks;
    };
    // game and elsewhere lie under a full-screen ad once it shows but outside the banner's strip;
    // banner lies inside the strip, which starts at y 0.
    const glm::vec2 game{540.0f, 1200.0f};
    const glm::vec2 elsewhere{300.0f, 700.0f};
    const glm::vec2 banner{540.0f, 75.0f};
    // A press counts by where and when it began. One begun at 0.2 s on a full-screen ad is refused
    // however long it is held, since it falls in the stretch where presses are ignored; on a
    // banner the same 0.2 s press counts. With two fingers, the one held from before gives nothing
    // and does not block the other, so that case has 1 click.
    const std::vector<Case> cases{
        {"held across the ad's appearance, lifted on it",
         AdFormat::Interstitial,
         {{0, -0.4, game, 1.0, game}},
         0},
        {"held across the appearance, dragged over the ad",
         AdFormat::Interstitial,
         {{0, -0.4, game, 1.2, elsewhere}},
         0},
        {"begins at 0.2 s", AdFormat::Interstitial, {{0, 0.2, game, 0.3, game}}, 0},
        {"begins at 0.2 s, held past 0.5 s", AdFormat::Interstitial, {{0, 0.2, game, 1.0, game}}, 0},
        {"a fresh press at 1 s", AdFormat::Interstitial, {{0, 1.0, game, 1.1, game}}, 1},
        {"a fresh press at 1 s beside a finger held from before",
         AdFormat::Rewarded,
         {{0, -0.4, game, 1.5, game}, {1, 1.0, elsewhere, 1.1, elsewhere}},
         1},
        {"begins on the game, slides onto the banner", AdFormat::Banner, {{0, 0.5, game, 1.0, banner}}, 0},
        {"held where the banner appears", AdFormat::Banner, {{0, -0.4, banner, 0.5, banner}}, 0},
        {"begins on the banner, slides off it", AdFormat::Banner, {{0, 0.5, banner, 1.0, game}}, 0},
        {"begins and ends on the banner", AdFormat::Banner, {{0, 0.2, banner, 0.3, banner}}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MediationScene scene;
        scene.Initialize();
        std::vector<SdkTest::LocalScreenScene::Timed> timeline;
        Kind clicked = Kind::BannerClicked;
        if (test.format == AdFormat::Banner) {
            scene.ads.CreateBanner(kBanner, Sdk::BannerPosition::BottomCenter);
            scene.runtime.StepSeconds(0.5);
            scene.runtime.Step();
            // Time 0 is the moment of showing, so loading is finished before the timeline starts.
            // Entries are not added in time order: a finger down at -0.4 s is pushed after this
            // one but comes first.
            timeline.push_back({0.0, [&] { scene.ads.ShowBanner(kBanner); }});
        } else {
            const std::string& unit = test.format == AdFormat::Rewarded ? kRewarded : kInterstitial;
            scene.LoadAndWait(unit, test.format);
            clicked = test.format == AdFormat::Rewarded ? Kind::RewardedClicked : Kind::InterstitialClicked;
            // unit and format are copied in, as this lambda runs later, after the block that names
            // them has ended.
            timeline.push_back({0.0, [&, unit, format = test.format] {
                                    format == AdFormat::Rewarded
                                        ? scene.ads.ShowRewardedAd(unit, std::nullopt, std::nullopt)
                                        : scene.ads.ShowInterstitial(unit, std::nullopt, std::nullopt);
                                }});
        }
        for (const Gesture& finger : test.gestures) {
            timeline.push_back(
                {finger.down, [&, finger] { scene.runtime.PointerDown(finger.pointer, finger.from); }});
            // The move comes midway: for a gesture from -0.4 to 1.2 s it falls at 0.4 s, when the
            // ad is already up.
            if (finger.to != finger.from) {
                timeline.push_back({(finger.down + finger.up) / 2.0,
                                    [&, finger] { scene.runtime.PointerMove(finger.pointer, finger.to); }});
            }
            timeline.push_back(
                {finger.up, [&, finger] { scene.runtime.PointerUp(finger.pointer, finger.to); }});
        }
        scene.RunTimeline(std::move(timeline));
        // The ad must still be up at the end; otherwise zero clicks could mean only that nothing
        // was shown.
        ASSERT_TRUE(test.format == AdFormat::Banner ? scene.ads.BannerScreenRect().has_value()
                                                    : scene.ads.ShowingFullScreenFormat().has_value());
        EXPECT_EQ(scene.Count(clicked), test.clicks);
    }
}

TEST(LocalAdMediation, DebuggerScreensListUnitsAndTheAdsServedAndClose) {
    MediationScene scene;
    scene.Initialize();
    scene.LoadAndWait(kInterstitial, AdFormat::Interstitial);
    // Not stepped afterwards, so the rewarded unit is still loading when the listing is read.
    scene.ads.LoadRewardedAd(kRewarded);
    scene.ads.ShowMediationDebugger();
    const std::string listing = scene.ads.DebuggerListing();
    EXPECT_NE(listing.find("Interstitial " + kInterstitial + "\n  ready"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Rewarded " + kRewarded + "\n  loading"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Country: US"), std::string::npos) << listing;

    scene.ads.ShowInterstitial(kInterstitial, std::string("menu"), std::nullopt);
    scene.ads.ShowCreativeDebugger();
    EXPECT_NE(scene.ads.DebuggerListing().find("placement \"menu\""), std::string::npos);
    // The rewarded ad was requested but not shown, and this screen lists what was shown.
    EXPECT_NE(scene.ads.DebuggerListing().find("Rewarded: nothing shown yet"), std::string::npos);
    scene.Tap(scene.ads.DebuggerCloseButtonScreenRect());
    EXPECT_FALSE(scene.ads.DebuggerShowing());
}

TEST(LocalAdMediation, HandlersMayUnsubscribeWhileANotificationIsDelivered) {
    MediationScene scene;
    int calls = 0;
    // Captured by reference, so the first handler sees the id assigned below by the time it runs.
    Sdk::AdSubscriptionId second = 0;
    scene.ads.Subscribe(Kind::InterstitialLoadFailed, [&](const auto&) {
        ++calls;
        scene.ads.Unsubscribe(second);
    });
    second = scene.ads.Subscribe(Kind::InterstitialLoadFailed, [&](const auto&) { calls += 100; });
    scene.ads.LoadInterstitial(kInterstitial); // fails: not initialised
    scene.runtime.Step();
    // A handler removed during delivery is skipped in that same delivery: the first adds 1 and the
    // second's 100 does not arrive, where calling both would give 101.
    EXPECT_EQ(calls, 1);
}

TEST(LocalAdSettings, AFileSetsWhatItNamesAndRejectsWhatItDoesNotKnow) {
    const Sdk::LocalAdSettings settings = Sdk::ParseLocalAdSettings(
        R"({"countryCode": null, "interstitial": {"fillRate": 0.5}, "neverReportClosed": true})");
    // null and a missing key differ: null clears the country, while leaving it out keeps the
    // default US.
    EXPECT_FALSE(settings.countryCode.has_value());
    EXPECT_EQ(settings.interstitial.fillRate, 0.5);
    EXPECT_EQ(settings.interstitial.loadLatency, 1.0) << "left out: the default";
    EXPECT_EQ(settings.rewarded.ecpm, 20.0);
    EXPECT_TRUE(settings.neverReportClosed);
    EXPECT_EQ(Sdk::ParseLocalAdSettings("{}").countryCode, "US");

    // Key names are case-sensitive, so fillrate is unknown and refused, not passed over. A value
    // of the wrong type, broken JSON and a file that cannot be opened end in the same exception
    // type.
    EXPECT_THROW(Sdk::ParseLocalAdSettings(R"({"interstitial": {"fillrate": 0.5}})"), std::runtime_error);
    EXPECT_THROW(Sdk::ParseLocalAdSettings(R"({"seed": "one"})"), std::runtime_error);
    EXPECT_THROW(Sdk::ParseLocalAdSettings("{"), std::runtime_error);
    EXPECT_THROW(Sdk::LoadLocalAdSettings("/nonexistent/ads.json"), std::runtime_error);
}
