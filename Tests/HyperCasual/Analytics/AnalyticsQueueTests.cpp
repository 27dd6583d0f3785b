/*
 * Checks how Analytics holds events and user properties until an app-analytics wrapper is set and
 * has finished initialising, then forwards or discards them, and how revenue and purchases also go
 * to attribution. The fixture joins a real AdjustWrapper over a recording attribution SDK with a
 * fake wrapper whose initializing and ready flags the tests flip by hand. A typical test adds
 * entries, sets the wrapper, changes the flags, calls ManualUpdate and reads what the fakes
 * recorded. The tests that use no fixture look only at Param: how long text is cut and which value
 * each constructor fills.
 */
#include "Engine/Core/Scene.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Analytics/StoreItem.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/Text/Utf16Text.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <gtest/gtest.h>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;
using EventType = Analytics::EventType;
using Param = Analytics::Param;

namespace {

// A scene with a started attribution wrapper over a recording SDK.
struct AttributionKit {
    AttributionKit() {
        Velkor::HyperCasual::AdKeys::Register<TestKeys>(scene);
        // AddService hands back the interface, so the cast recovers the fake just passed in. The
        // scene keeps ownership, and the pointer is valid as long as the scene is.
        attribution = &static_cast<FakeAttribution&>(
            scene.AddService<Sdk::IAttribution>(std::make_unique<FakeAttribution>()));
        adjust = &scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
        // Comes after the keys and the SDK are registered, since the start uses both.
        adjust->ManualStart();
    }

    Engine::Scene scene{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    FakeAttribution* attribution = nullptr;
    AdjustWrapper* adjust = nullptr;
};

// The queue over that wrapper and an app-analytics wrapper whose state tests set.
struct QueueFixture : ::testing::Test {
    // "prop" or the event's name, per call that reached the wrapper, in order.
    std::vector<std::string> Sent() const {
        // Predefined events have no custom name, so their enum number stands in: AppOpen gives "0"
        // and LevelStart gives "1".
        std::vector<std::string> names;
        for (const auto& ev : firebase.events) {
            names.push_back(ev.CustomName().value_or(std::to_string(static_cast<int>(ev.Type()))));
        }
        return names;
    }

    QuietLog log;
    // Declared before the members that reach into it: the attribution pointer is copied from the
    // kit, and the queue takes the kit's wrapper.
    AttributionKit kit;
    FakeAttribution* attribution = kit.attribution;
    FakeFirebase firebase;
    Analytics analytics{*kit.adjust, log.log};
};

} // namespace

// Walks through the three states in turn: no wrapper, a wrapper still initialising, and a ready
// one. Only the last may empty the queue.
TEST_F(QueueFixture, HoldsUntilReadyThenForwardsUserPropertiesFirstAndEventsInOrder) {
    analytics.AddEvent(EventType::AppOpen, {});
    analytics.AddEvent(std::string("qv_a"), {Param("n", 1)});
    analytics.SetUserProperty({{"test_group_0", "P_x"}});
    analytics.AddEvent(EventType::LevelStart, {});
    analytics.ManualUpdate();
    // Three events were added. The user property is held separately and does not count.
    EXPECT_EQ(analytics.queuedEventCount(), 3u) << "no wrapper yet";

    analytics.SetFirebase(firebase);
    analytics.ManualUpdate();
    EXPECT_EQ(analytics.queuedEventCount(), 3u) << "wrapper still initialising";
    EXPECT_TRUE(firebase.events.empty());

    firebase.initializing = false;
    firebase.ready = true;
    analytics.ManualUpdate();
    EXPECT_EQ(analytics.queuedEventCount(), 0u);
    ASSERT_EQ(firebase.userProperties.size(), 1u);
    EXPECT_EQ(firebase.userProperties[0].Pairs()[0].first, "test_group_0");
    // The order is that of the adds: AppOpen, the named event, LevelStart.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "qv_a", "1"}));

    // No ManualUpdate follows, so the add itself must have done the forwarding.
    analytics.AddEvent(std::string("qv_b"), {});
    EXPECT_EQ(Sent().back(), "qv_b") << "once ready, an add forwards at once";
}

TEST_F(QueueFixture, UnusableWrapperDiscardsEventsAndUserPropertiesSilently) {
    // Neither initialising nor ready is the final state of a wrapper whose check failed. Holding
    // entries for it would let the queue grow with no chance of being sent.
    firebase.initializing = false;
    firebase.ready = false;
    analytics.SetFirebase(firebase);
    analytics.SetUserProperty({{"k", "v"}});
    analytics.AddEvent(std::string("qv_a"), {});
    EXPECT_EQ(analytics.queuedEventCount(), 0u);
    EXPECT_TRUE(firebase.events.empty());
    EXPECT_TRUE(firebase.userProperties.empty());

    firebase.ready = true; // never happens to a real wrapper; shows the properties counted as sent
    // The first set was used up when it was discarded, so even a wrapper that turns ready gets
    // neither the old value nor this one.
    analytics.SetUserProperty({{"k", "w"}});
    EXPECT_TRUE(firebase.userProperties.empty());
    EXPECT_TRUE(log.lines.empty());
}

// Sets made while the wrapper initialises replace each other, so "second" overwrites "first".
// After the one delivery, later sets such as "third" have no effect.
TEST_F(QueueFixture, UserPropertiesReachTheWrapperAtMostOnceAndTheLatestSetWins) {
    analytics.SetFirebase(firebase);
    analytics.SetUserProperty({{"k", "first"}});
    analytics.SetUserProperty({{"k", "second"}});
    firebase.initializing = false;
    firebase.ready = true;
    analytics.ManualUpdate();
    analytics.SetUserProperty({{"k", "third"}});
    analytics.ManualUpdate();
    ASSERT_EQ(firebase.userProperties.size(), 1u);
    EXPECT_EQ(firebase.userProperties[0].Pairs()[0].second, "second");
}

TEST_F(QueueFixture, CustomTypeWithoutNameIsQueuedNameless) {
    analytics.SetFirebase(firebase);
    firebase.initializing = false;
    firebase.ready = true;
    // The missing name is passed on as it is. Analytics does not filter here, so the wrapper has
    // to cope with a nameless custom event.
    analytics.AddEvent(EventType::Custom, {});
    ASSERT_EQ(firebase.events.size(), 1u);
    EXPECT_EQ(firebase.events[0].Type(), EventType::Custom);
    EXPECT_EQ(firebase.events[0].CustomName(), std::nullopt);

    analytics.AddEvent(EventType::LevelEnd, {});
    EXPECT_EQ(firebase.events[1].CustomName(), std::nullopt) << "predefined kinds carry no name";
}

TEST_F(QueueFixture, ErrorEventCutsItsTextAndTakesAbsentAsEmpty) {
    analytics.SetFirebase(firebase);
    firebase.initializing = false;
    firebase.ready = true;
    // 150 characters come out as 99, the limit Param sets for every string value.
    analytics.AddErrorEvent(std::string(150, 'e'));
    // An absent text still sends the event, with an empty "arg" parameter, so the error is counted
    // either way.
    analytics.AddErrorEvent(std::nullopt);
    ASSERT_EQ(firebase.events.size(), 2u);
    const Param& cut = firebase.events[0].Parameters().at(0);
    EXPECT_EQ(firebase.events[0].CustomName(), "qv_error");
    EXPECT_EQ(cut.CustomName(), "arg");
    EXPECT_EQ(cut.StringValue(), std::string(99, 'e'));
    EXPECT_EQ(firebase.events[1].Parameters().at(0).StringValue(), "");
}

// The limit counts UTF-16 units, not bytes or characters, while the text itself is stored as
// UTF-8. The cut must therefore fall between whole characters.
TEST(AnalyticsParam, StringValuesAreCutTo99Utf16UnitsOnCharacterBoundaries) {
    const std::string grin = "\xF0\x9F\x98\x80"; // one character, two UTF-16 units
    const std::string eAcute = "\xC3\xA9";       // one character, one unit, two bytes
    const std::string kanji = "\xE6\xBC\xA2";    // one character, one unit, three bytes
    auto repeat = [](const std::string& text, int times) {
        std::string result;
        for (int i = 0; i < times; ++i) {
            result += text;
        }
        return result;
    };
    struct Case {
        std::string input;
        std::string expected;
    };
    // With 98 letters a two-unit character would end at 100, so it is dropped whole and 98 units
    // remain. With 97 letters it ends at exactly 99 and stays. Sixty such characters make 120
    // units, and only 49 fit, giving 98. Accented letters and kanji take one unit each, so 99 are
    // kept whatever their byte count.
    const Case cases[] = {
        {std::string(98, 'a'), std::string(98, 'a')},
        {std::string(99, 'a'), std::string(99, 'a')},
        {std::string(100, 'a'), std::string(99, 'a')},
        {std::string(98, 'a') + grin + "b", std::string(98, 'a')}, // the pair would straddle the limit
        {std::string(97, 'a') + grin + "b", std::string(97, 'a') + grin},
        {repeat(eAcute, 150), repeat(eAcute, 99)},
        {repeat(kanji, 120), repeat(kanji, 99)},
        {repeat(grin, 60), repeat(grin, 49)},
        {std::string(98, 'a') + "\xFF\xFE", std::string(98, 'a') + "\xFF"}, // stray bytes count one each
    };
    for (const Case& c : cases) {
        const Param param("s", std::optional<std::string>(c.input));
        EXPECT_EQ(param.StringValue(), c.expected) << c.input.size() << " bytes";
        // Measures the result on its own, so a wrong expected string in the table cannot hide a
        // value over the limit.
        EXPECT_LE(Utf16Length(*param.StringValue()), 99u);
    }
    // An absent string is stored as empty text, unlike a parameter of another kind, whose string
    // value stays absent.
    EXPECT_EQ(Param(Analytics::ParamType::LevelName, std::optional<std::string>()).StringValue(), "");
}

// The value type says which accessor to read. The others stay at their defaults: 0, 0.0 or no
// string.
TEST(AnalyticsParam, ConstructorsSetKindAndOnlyTheirValue) {
    const Param integer("i", std::int64_t{-5});
    EXPECT_EQ(integer.Type(), Analytics::ParamType::Custom);
    EXPECT_EQ(integer.GetValueType(), Analytics::ValueType::Int);
    EXPECT_EQ(integer.IntValue(), -5);
    EXPECT_EQ(integer.FloatValue(), 0.0);
    EXPECT_EQ(integer.StringValue(), std::nullopt);
    const Param index(Analytics::ParamType::Index, 2.5);
    // A parameter made from a predefined type has no custom name, so its name must be derived from
    // the type.
    EXPECT_EQ(index.CustomName(), std::nullopt);
    EXPECT_EQ(index.GetValueType(), Analytics::ValueType::Float);
    EXPECT_EQ(index.IntValue(), 0);
}

// Attribution does not go through the queue. The revenue call reaches it immediately, while the
// analytics event waits for a wrapper.
TEST_F(QueueFixture, RevenueReachesAttributionAtOnceEvenWithoutAnalyticsWrapper) {
    analytics.AddRevenueEvent("interstitial", 0.012, "net", "unit1", "max_placement");
    ASSERT_EQ(attribution->revenues.size(), 1u);
    const Sdk::AdRevenue& revenue = attribution->revenues[0];
    EXPECT_EQ(revenue.source, Sdk::AdRevenueSourceMediation);
    EXPECT_EQ(revenue.revenue, 0.012);
    EXPECT_EQ(revenue.currency, "USD");
    EXPECT_EQ(revenue.network, "net");
    EXPECT_EQ(revenue.adUnit, "unit1");
    EXPECT_EQ(revenue.placement, "max_placement");
    EXPECT_EQ(analytics.queuedEventCount(), 1u);

    analytics.SetFirebase(firebase);
    firebase.initializing = false;
    firebase.ready = true;
    analytics.ManualUpdate();
    const auto& params = firebase.events.at(0).Parameters();
    ASSERT_EQ(params.size(), 2u);
    // The two sides get different placements: analytics takes the first argument, "interstitial",
    // and attribution the last, "max_placement".
    EXPECT_EQ(params[0].CustomName(), "placement");
    EXPECT_EQ(params[0].StringValue(), "interstitial");
    EXPECT_EQ(params[1].CustomName(), "revenue");
    EXPECT_EQ(params[1].FloatValue(), 0.012);
}

TEST_F(QueueFixture, PurchaseGoesToBothWithExactPriceAndIsLogged) {
    // Drops whatever was recorded before the purchase, so the count of one below covers the
    // purchase alone.
    attribution->events.clear();
    analytics.SetFirebase(firebase);
    firebase.initializing = false;
    firebase.ready = true;
    // The price text "1.99" is turned into the number 1.99 for both SDKs. The localised "1,99 €"
    // appears only in the log line.
    analytics.AddPurchaseEvent(StoreItem{"gem_pack", "1.99", "EUR", "1,99 €"});

    const auto& params = firebase.events.at(0).Parameters();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].StringValue(), "gem_pack");
    EXPECT_EQ(params[1].FloatValue(), 1.99);
    EXPECT_EQ(params[2].StringValue(), "EUR");
    ASSERT_EQ(attribution->events.size(), 1u);
    EXPECT_EQ(attribution->events[0].token, "") << "the purchase path sends without testing the token";
    EXPECT_EQ(attribution->events[0].revenue, 1.99);
    EXPECT_EQ(attribution->events[0].currency, "EUR");
    EXPECT_EQ(log.Messages(Engine::LogType::Log),
              (std::vector<std::string>{"PurchaseEvent: gem_pack 1.99 EUR 1,99 €"}));
}
