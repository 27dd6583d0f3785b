#include "Engine/Core/Time.h"
#include "HyperCasual/Analytics/FirebaseWrapper.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;
using Param = Analytics::Param;
using Sdk::DependencyStatus;

namespace {

// An app-analytics SDK that records calls; the test completes the dependency check.
class RecordingSdk final : public Sdk::IAppAnalytics {
public:
    // The flag records which LogEvent overload was called, which an empty parameter list alone
    // could not tell.
    struct Logged {
        std::string name;
        bool withParameters;
        std::vector<Sdk::Parameter> parameters;
    };

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) override {
        // Only kept, not run, so a test decides when the check ends and with which status. A later
        // check replaces the stored callback.
        pendingCheck = std::move(onComplete);
    }
    void LogEvent(std::string_view name) override {
        // Throws before anything is recorded, so a refused call leaves no trace in the lists.
        Throw();
        logged.push_back({std::string(name), false, {}});
    }
    void LogEvent(std::string_view name, std::vector<Sdk::Parameter> parameters) override {
        Throw();
        logged.push_back({std::string(name), true, std::move(parameters)});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        Throw();
        properties.emplace_back(name, value);
    }

    std::function<void(DependencyStatus)> pendingCheck;
    std::vector<Logged> logged;
    std::vector<std::pair<std::string, std::string>> properties;
    bool failing = false;

private:
    void Throw() const {
        if (failing) {
            throw std::runtime_error("sdk refused");
        }
    }
};

struct WrapperFixture : ::testing::Test {
    // A fixed clock makes the "time=1.5" in the expected log line exact.
    WrapperFixture() { time.SetRealtimeSinceStartup(1.5); }

    std::unique_ptr<FirebaseWrapper> ReadyWrapper() {
        auto wrapper = std::make_unique<FirebaseWrapper>(false, &sdk, log.log, time);
        // The callback exists only once the wrapper's constructor has asked for the check, so the
        // wrapper has to be built first.
        sdk.pendingCheck(DependencyStatus::Available);
        return wrapper;
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    QuietLog log;
    Engine::Time time;
    RecordingSdk sdk;
};

} // namespace

TEST_F(WrapperFixture, StatesFollowTheDependencyCheck) {
    const FirebaseWrapper dummy(true, &sdk, log.log, time);
    EXPECT_FALSE(dummy.Initializing());
    EXPECT_FALSE(dummy.Ready());
    EXPECT_FALSE(sdk.pendingCheck) << "a dummy starts no check";

    FirebaseWrapper wrapper(false, &sdk, log.log, time);
    EXPECT_TRUE(wrapper.Initializing());
    EXPECT_FALSE(wrapper.Ready());
    // The callback runs directly in this call, so the new state can be read on the next line.
    sdk.pendingCheck(DependencyStatus::Available);
    EXPECT_FALSE(wrapper.Initializing());
    EXPECT_TRUE(wrapper.Ready());
    EXPECT_EQ(log.Messages(Engine::LogType::Log),
              (std::vector<std::string>{
                  "FirebaseApp.CheckAndFixDependenciesAsync End: time=1.5 Status=Available"}));
}

TEST_F(WrapperFixture, FailedCheckOrMissingSdkLeavesItUnusable) {
    FirebaseWrapper wrapper(false, &sdk, log.log, time);
    // Any answer ends the initialising state, and a status other than Available leaves the wrapper
    // not ready, with one error naming the status.
    sdk.pendingCheck(DependencyStatus::Disabled);
    EXPECT_FALSE(wrapper.Initializing());
    EXPECT_FALSE(wrapper.Ready());
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Firebase Dependencies error: Disabled"}));

    // Without an SDK no answer could ever come, so the wrapper must not stay initialising. It logs
    // one exception and settles as unusable.
    const FirebaseWrapper withoutSdk(false, nullptr, log.log, time);
    EXPECT_FALSE(withoutSdk.Initializing());
    EXPECT_FALSE(withoutSdk.Ready());
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
}

TEST_F(WrapperFixture, CheckCompletingAfterTheWrapperIsGoneIsIgnored) {
    { FirebaseWrapper wrapper(false, &sdk, log.log, time); }
    // The stored callback outlives the wrapper, so it must notice that its target is gone before
    // touching it. A live wrapper would have logged the end of the check, so an empty log shows
    // that nothing ran.
    sdk.pendingCheck(DependencyStatus::Available);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(WrapperFixture, EventsMapToSdkNamesAndParameters) {
    const auto owned = ReadyWrapper();
    FirebaseWrapper& wrapper = *owned;
    wrapper.SendEvent(Analytics::Event(Analytics::EventType::LevelStart, {}));
    wrapper.SendEvent(Analytics::Event(Analytics::EventType::Custom, {})); // no name: not sent
    // Mixes named and predefined parameters of each value type. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so it arrives intact only if integers are never converted to
    // floating point.
    wrapper.SendEvent(Analytics::Event(
        "qv_level", {Param("revenue", 0.25), Param(Analytics::ParamType::Index, std::int64_t{3}),
                     Param(Analytics::ParamType::LevelName, std::optional<std::string>("L1")),
                     Param("big", std::int64_t{9007199254740993})}));

    // Three events went in and two came out, because the nameless custom event is dropped.
    ASSERT_EQ(sdk.logged.size(), 2u);
    EXPECT_EQ(sdk.logged[0].name, Sdk::AnalyticsNames::EventLevelStart);
    EXPECT_FALSE(sdk.logged[0].withParameters) << "an empty array logs the name only";
    EXPECT_EQ(sdk.logged[1].name, "qv_level");
    // Predefined types are translated to the SDK's own names, while custom names pass through
    // unchanged. Parameter order is kept.
    EXPECT_EQ(sdk.logged[1].parameters,
              (std::vector<Sdk::Parameter>{
                  {"revenue", 0.25},
                  {std::string(Sdk::AnalyticsNames::ParameterIndex), std::int64_t{3}},
                  {std::string(Sdk::AnalyticsNames::ParameterLevelName), std::string("L1")},
                  {"big", std::int64_t{9007199254740993}}}));
}

TEST_F(WrapperFixture, UserPropertiesAreSetInOrderAndSdkFailuresAreLogged) {
    const auto owned = ReadyWrapper();
    FirebaseWrapper& wrapper = *owned;
    wrapper.SendUserProperty(Analytics::UserProperty(Pairs{{"test_group_0", "A_x"}, {"test_group_1", ""}}));
    // One property set becomes one SDK call per pair, and an empty value is still sent.
    EXPECT_EQ(sdk.properties, (std::vector<std::pair<std::string, std::string>>{{"test_group_0", "A_x"},
                                                                                {"test_group_1", ""}}));

    // From here each SDK call throws. The wrapper has to catch it and log the message, once per
    // call, so that analytics trouble does not reach the game code.
    sdk.failing = true;
    wrapper.SendEvent(Analytics::Event("qv_a", {}));
    wrapper.SendUserProperty(Analytics::UserProperty(Pairs{{"k", "v"}}));
    EXPECT_EQ(log.Messages(Engine::LogType::Exception),
              (std::vector<std::string>{"sdk refused", "sdk refused"}));
}
