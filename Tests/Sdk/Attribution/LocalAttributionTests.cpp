/*
 * Drives LocalAttribution from start to stored records and delivered attribution. Starting it
 * writes a session record and queues an attribution answer, which the callback receives at the
 * next pump. That answer comes from a JSON file when one is given and readable, and is otherwise
 * the organic default. Calls that are refused leave no record and show up only in the captured
 * log, which the tests count by severity.
 */
#include "Sdk/Attribution/LocalAttribution.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Tests/Sdk/SdkTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Sdk;
using namespace SdkTest;
using LogCapture = TestSupport::LogCapture;
using TestSupport::TempDirectory;

namespace {
// The attribution object takes the store, the queue and the log sink in the constructor, so those
// three are declared before it. The change callback captures this, so the fixture must stay where
// it was built.
struct AttributionFixture {
    explicit AttributionFixture(std::optional<std::filesystem::path> file = std::nullopt)
        : attribution(store, queue, log.Sink(), {std::move(file), FixedTime}) {}

    void Start() {
        AttributionConfig config;
        config.appToken = "apptoken0001";
        config.environment = AttributionEnvironment::Production;
        // Collects the unrequested answer that follows a start; the tests push requested answers
        // into the same vector, so its size counts both.
        config.onAttributionChanged = [this](const AttributionData& update) { received.push_back(update); };
        attribution.Start(std::move(config));
    }

    std::vector<StoredEvent> Recorded() {
        store.Flush();
        return ReadEventStore(store.filePath());
    }

    TempDirectory data;
    LogCapture log;
    MainThreadQueue queue;
    EventStore store{data.path()};
    LocalAttribution attribution;
    std::vector<AttributionData> received;
};
} // namespace

TEST(LocalAttribution, StartEventsAndAdRevenueAreRecorded) {
    AttributionFixture run;
    run.Start();
    run.attribution.TrackEvent(AttributionEvent("lvlbeg"));
    AttributionEvent purchase("buy001");
    purchase.SetRevenue(1.99, "EUR");
    run.attribution.TrackEvent(purchase);
    // The source given here becomes the name of the stored record, while the amount, network and
    // placement go into its parameters.
    AdRevenue revenue{std::string(AdRevenueSourceMediation)};
    revenue.SetRevenue(0.012, "USD");
    revenue.network = "net";
    revenue.placement = "interstitial";
    run.attribution.TrackAdRevenue(revenue);

    const auto events = run.Recorded();
    // One session start, two events and one ad revenue record, in call order.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind + ":" + events[0].name, "start:session");
    EXPECT_EQ(events[0].parameters.dump(), R"({"app_token":"apptoken0001","environment":"production"})");
    // An event without revenue stores an empty object, not a zero amount or an empty currency.
    EXPECT_EQ(events[1].parameters.dump(), "{}");
    EXPECT_EQ(events[2].parameters.dump(), R"({"revenue":1.99,"currency":"EUR"})");
    EXPECT_EQ(events[3].name, AdRevenueSourceMediation);
    EXPECT_EQ(events[3].parameters.dump(),
              R"({"revenue":0.012,"currency":"USD","network":"net","placement":"interstitial"})");
}

TEST(LocalAttribution, OrganicAttributionArrivesAtTheNextPumpAndOnRequest) {
    AttributionFixture run;
    // A request made before the start is dropped, not held back: after the start and a pump there
    // is one answer, where a held request would have made it two.
    run.attribution.GetAttribution([&](const AttributionData& data) { run.received.push_back(data); });
    run.queue.Pump();
    EXPECT_TRUE(run.received.empty()) << "no answer before the start";

    run.Start();
    EXPECT_TRUE(run.received.empty()) << "delivered by the pump";
    run.queue.Pump();
    ASSERT_EQ(run.received.size(), 1u);
    EXPECT_EQ(run.received[0], AttributionData::Organic());
    run.attribution.GetAttribution([&](const AttributionData& data) { run.received.push_back(data); });
    run.queue.Pump();
    // One answer from the start plus one from the request; asking again does not fire the change
    // callback a second time, which would make three.
    EXPECT_EQ(run.received.size(), 2u);
}

TEST(LocalAttribution, AttributionFromAFileAndOrganicWhenItCannotBeRead) {
    TempDirectory files;
    const auto good = files.path() / "campaign.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the fixture reads it. The unknown key is ignored, and a key that is absent, such as
    // the tracker name, stays nullopt.
    std::ofstream(good) << R"({"network":"Social","campaign":"spring","costAmount":0.25,"unknownKey":1})";
    const auto bad = files.path() / "bad.json";
    // Valid JSON with a number where text is expected, which rejects the file as a whole.
    std::ofstream(bad) << R"({"network": 5})";

    AttributionFixture fromFile(good);
    fromFile.Start();
    fromFile.queue.Pump();
    ASSERT_EQ(fromFile.received.size(), 1u);
    EXPECT_EQ(fromFile.received[0].campaign, "spring");
    EXPECT_EQ(fromFile.received[0].costAmount, 0.25);
    EXPECT_EQ(fromFile.received[0].trackerName, std::nullopt);

    // An endless file is refused after its size bound rather than read until memory runs out.
    for (const auto& path : {bad, files.path() / "missing.json", std::filesystem::path("/dev/zero")}) {
        // A new fixture for each path keeps the logs apart, so the count of one error holds for
        // each failure by itself.
        AttributionFixture fallback(path);
        fallback.Start();
        fallback.queue.Pump();
        EXPECT_EQ(fallback.received.at(0), AttributionData::Organic()) << path;
        EXPECT_EQ(fallback.log.Count(Engine::LogType::Error), 1u) << path;
    }
}

TEST(LocalAttribution, NothingIsTrackedBeforeTheStartOrWithoutAToken) {
    AttributionFixture run;
    run.attribution.TrackEvent(AttributionEvent("early"));
    run.attribution.Start(AttributionConfig{}); // no app token: not started
    EXPECT_FALSE(run.attribution.started());
    run.Start();
    run.Start(); // a second start is ignored
    run.attribution.TrackEvent(AttributionEvent(""));
    EXPECT_EQ(run.Recorded().size(), 1u) << "only the start";
    // Four calls are refused: the early event, the start without a token, the second start and the
    // event with an empty token. They add up to three warnings and one error.
    EXPECT_EQ(run.log.Count(Engine::LogType::Warning), 3u);
    EXPECT_EQ(run.log.Count(Engine::LogType::Error), 1u);
}
