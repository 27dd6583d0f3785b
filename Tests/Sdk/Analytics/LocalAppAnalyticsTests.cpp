/*
 * Runs LocalAppAnalytics against an event store in a temporary directory, then reads the file back
 * to see what was recorded. The fixture joins the store, the callback queue and the analytics
 * object under a fixed clock. The dependency answer reaches its callback only through a pump,
 * while recorded events must be flushed before they can be read. One more test checks the text
 * form of the dependency statuses on its own.
 */
#include "Sdk/Analytics/LocalAppAnalytics.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Tests/Sdk/SdkTestSupport.h"
#include "Tests/Support/TempDirectory.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Sdk;
using namespace SdkTest;
using TestSupport::TempDirectory;

namespace {
struct AnalyticsFixture {
    explicit AnalyticsFixture(DependencyStatus status = DependencyStatus::Available)
        : analytics(store, queue, {status, FixedTime}) {}

    // The status the check reports, once delivered by a pump.
    std::optional<DependencyStatus> Check() {
        // The callback writes to this local by reference, so the pump has to happen before the
        // function returns. Waiting for the background work first shows that the result is missing
        // for lack of a pump, not because the work is slow.
        std::optional<DependencyStatus> result;
        analytics.CheckAndFixDependenciesAsync([&](DependencyStatus status) { result = status; });
        queue.WaitForBackgroundWork();
        EXPECT_FALSE(result) << "not before the pump";
        queue.Pump();
        return result;
    }

    std::vector<StoredEvent> Recorded() {
        store.Flush();
        return ReadEventStore(store.filePath());
    }

    // Members are built in this order and destroyed in reverse: the store needs the directory's
    // path, and the analytics object is given the store and the queue, so it stays last.
    TempDirectory data;
    MainThreadQueue queue;
    EventStore store{data.path()};
    LocalAppAnalytics analytics;
};
} // namespace

TEST(LocalAppAnalytics, EventsAndUserPropertiesAreRecorded) {
    AnalyticsFixture run;
    EXPECT_EQ(run.Check(), DependencyStatus::Available);
    run.analytics.LogEvent(AnalyticsNames::EventLevelStart);
    // The value types matter: the int64_t is written as 3 and the double as 12.5, and the dump
    // keeps the order given here.
    const std::vector<Parameter> parameters{
        {"level_time", 12.5}, {"index", std::int64_t{3}}, {"where", std::string("L2")}};
    run.analytics.LogEvent("qv_level", parameters);
    run.analytics.SetUserProperty("test_group_0", "LevelTable_2");

    const auto events = run.Recorded();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, AnalyticsNames::EventLevelStart);
    EXPECT_EQ(events[1].parameters.dump(), R"({"level_time":12.5,"index":3,"where":"L2"})");
    EXPECT_EQ(events[2].kind, "user_property");
    EXPECT_EQ(events[2].parameters["value"], "LevelTable_2");
    for (const auto& event : events) {
        EXPECT_EQ(event.sdk, "analytics");
        EXPECT_EQ(event.time, FixedTime());
    }
}

TEST(LocalAppAnalytics, ConfiguredFailureIsReportedAndNothingIsRecordedAfterIt) {
    AnalyticsFixture run(DependencyStatus::OutdatedDependency);
    // Logged before the check has answered, so it is kept; the two calls after the failed answer
    // leave the count at 1.
    run.analytics.LogEvent("before_the_answer");
    EXPECT_EQ(run.Check(), DependencyStatus::OutdatedDependency);
    run.analytics.LogEvent("after_the_answer");
    run.analytics.SetUserProperty("k", "v");
    const auto events = run.Recorded();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "before_the_answer");
}

TEST(LocalAppAnalytics, EmptyNamesAreRefused) {
    AnalyticsFixture run;
    // The event name used with this list is valid, so only the empty parameter name can cause the
    // throw. The empty store at the end shows that a refused call leaves no partial record.
    const std::vector<Parameter> nameless{{"", 1.0}};
    EXPECT_THROW(run.analytics.LogEvent(""), std::invalid_argument);
    EXPECT_THROW(run.analytics.LogEvent("e", nameless), std::invalid_argument);
    EXPECT_THROW(run.analytics.SetUserProperty("", "v"), std::invalid_argument);
    EXPECT_TRUE(run.Recorded().empty());
}

TEST(DependencyStatus, NamesRoundTrip) {
    for (auto status :
         {DependencyStatus::Available, DependencyStatus::MissingDependency,
          DependencyStatus::OutdatedDependency, DependencyStatus::Disabled,
          DependencyStatus::PermissionDenied, DependencyStatus::Updating, DependencyStatus::Failed}) {
        EXPECT_EQ(ParseDependencyStatus(ToString(status)), status) << ToString(status);
    }
    // Parsing is case-sensitive, and unknown text gives nullopt instead of an exception.
    EXPECT_EQ(ParseDependencyStatus("available"), std::nullopt);
}
