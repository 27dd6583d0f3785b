/*
 * Checks AdjustWrapper over a fake attribution SDK: starting the session, sending level,
 * engagement and revenue events, and keeping the latest attribution answer. ManualStart comes
 * first in nearly every path, because it takes the key class and the SDK from the scene, and calls
 * made before it send nothing. The last two tests remove one of these at a time and expect one
 * logged error and no crash.
 */
#include "Engine/Core/Scene.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <gtest/gtest.h>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;

namespace {

struct AdjustFixture : ::testing::Test {
    // The component is already created by a member initialiser when this body runs. That works
    // because the wrapper looks for the keys and the SDK in ManualStart, not when it is created.
    explicit AdjustFixture(bool withKeys = true) {
        if (withKeys) {
            Velkor::HyperCasual::AdKeys::Register<TestKeys>(scene);
        }
        sdk = &static_cast<FakeAttribution&>(
            scene.AddService<Sdk::IAttribution>(std::make_unique<FakeAttribution>()));
    }

    Engine::Scene scene{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    FakeAttribution* sdk = nullptr;
    AdjustWrapper& adjust = scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
};

} // namespace

// The start passes on the app token and the production environment, and sends no event of its own.
TEST_F(AdjustFixture, StartsInProductionAndSendsNoEventWithoutASessionToken) {
    adjust.ManualStart();
    ASSERT_EQ(sdk->started.size(), 1u);
    EXPECT_EQ(sdk->started[0].appToken, "apptoken0001");
    EXPECT_EQ(sdk->started[0].environment, Sdk::AttributionEnvironment::Production);
    EXPECT_TRUE(sdk->started[0].allowSuppressLogLevel);
    EXPECT_TRUE(sdk->events.empty());
}

TEST_F(AdjustFixture, LevelEndSendsTheLoopEventAfterItWhenLooped) {
    // Leaves no entry, which is why the list below has a single "lvlbeg".
    adjust.OnLevelStart(); // before the start: nothing
    adjust.ManualStart();
    adjust.OnLevelStart();
    adjust.OnLevelEnd(false);
    // A looped end sends two events, "lvlend" and then "lvloop". The call before it, with false,
    // sends only the first.
    adjust.OnLevelEnd(true);
    adjust.OnUpdateEngagement();
    EXPECT_EQ(sdk->EventTokens(),
              (std::vector<std::string>{"lvlbeg", "lvlend", "lvlend", "lvloop", "engage"}));
}

TEST_F(AdjustFixture, AdRevenueIsReportedInUsd) {
    adjust.ManualStart();
    adjust.SendMaxRevenueEvent(0.012, "network", "unit", "placement");
    ASSERT_EQ(sdk->revenues.size(), 1u);
    EXPECT_EQ(sdk->revenues[0].revenue, 0.012);
    EXPECT_EQ(sdk->revenues[0].currency, "USD");
    EXPECT_EQ(sdk->revenues[0].placement, "placement");
}

TEST_F(AdjustFixture, AttributionWithoutCostShowsZeroAndEmptyAdId) {
    adjust.ManualStart();
    // The fake has no attribution yet, so the start finds nothing to store.
    EXPECT_EQ(adjust.Attribution(), nullptr);
    sdk->attribution = Sdk::AttributionData{};
    sdk->attribution.network = "Net";
    sdk->attribution.socialInstallReferrer = "ref";
    // Reads the SDK's current answer into a new record. Setting the fake's data alone would not
    // change what the wrapper returns.
    adjust.CheckNewAttStatus();
    ASSERT_NE(adjust.Attribution(), nullptr);
    EXPECT_EQ(adjust.Attribution()->ToString(),
              "[AttributeionInfo]\n\tAdId: \n\tNetwork: Net\n\tAdGroup: \n\tCampaign: \n"
              "\tCreative: \n\tClickLabel: \n\tTrackerName: \n\tTrackerToken: \n"
              "\tCostType: \n\tCostAmount: 0\n\tCostCurrency: \n"
              "\tFbInstallReferrer: ref\n");

    // Holding on to the first record shows that code which kept one still reads the old values
    // after a new answer.
    const auto first = adjust.Attribution();
    sdk->attribution.costAmount = 0.5;
    adjust.CheckNewAttStatus();
    EXPECT_NE(adjust.Attribution(), first) << "each answer replaces the record";
    // The cost is really absent in the record. The 0 in the text above comes only from ToString.
    EXPECT_EQ(first->CostAmount, std::nullopt) << "an old record is never changed";
    EXPECT_EQ(adjust.Attribution()->CostAmount, 0.5);
}

// Same scene and SDK, but without a registered key class.
struct AdjustWithoutKeys : AdjustFixture {
    AdjustWithoutKeys() : AdjustFixture(false) {}
};

TEST_F(AdjustWithoutKeys, MissingKeyClassIsLoggedAndNothingIsTracked) {
    std::vector<std::string> errors;
    // Attached before the start, since the error is logged during it.
    scene.log().AddListener([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error) {
            errors.push_back(message);
        }
    });
    adjust.ManualStart();
    adjust.OnLevelEnd(true);
    EXPECT_EQ(errors, (std::vector<std::string>{"AdKeys の派生クラスが見当たりません。"}));
    EXPECT_TRUE(sdk->events.empty());
    // The session is still started despite the missing keys, with an empty app token.
    EXPECT_EQ(sdk->started.at(0).appToken, "") << "the SDK decides what an empty token means";
}

// No attribution service is added to this scene, so each call below has to check for a missing SDK
// itself.
TEST(AdjustWrapperWithoutSdk, EveryCallIsSafeAfterOneError) {
    Engine::Scene scene{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    Velkor::HyperCasual::AdKeys::Register<TestKeys>(scene);
    int errors = 0;
    scene.log().AddListener([&](const std::string&, const std::string&, Engine::LogType type) {
        errors += type == Engine::LogType::Error ? 1 : 0;
    });
    AdjustWrapper& adjust = scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
    adjust.ManualStart();
    adjust.OnLevelEnd(true);
    adjust.SendMaxRevenueEvent(1.0, "n", "u", "p");
    adjust.SendPurchaseEvent("0.99", "USD");
    adjust.CheckNewAttStatus();
    // One error in total means the failure is reported once and the five calls do not each repeat
    // it.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(adjust.Attribution(), nullptr);
}
