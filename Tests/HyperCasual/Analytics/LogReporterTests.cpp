/*
 * Checks LogReporter, which listens to the log, remembers the last error and turns exceptions into
 * analytics events, and which asks for unloading when the application reports low memory. The
 * fixture uses a real Analytics queue with an already ready fake wrapper, so an event shows up in
 * the fake as soon as the reporter adds it. Tests mostly write to the log or raise low memory and
 * then read the fake, the stored last error and the unload counter.
 */
#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "HyperCasual/Analytics/LogReporter.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <gtest/gtest.h>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;

namespace {

// A reporter listening to a real log, feeding a queue whose wrapper is ready.
struct ReporterFixture : ::testing::Test {
    ReporterFixture() {
        // The wrapper is ready before the reporter registers, so no ManualUpdate is needed to see
        // events.
        firebase.initializing = false;
        firebase.ready = true;
        analytics.SetFirebase(firebase);
        reporter.Register(application);
    }

    // Name=value of the parameters of the only event sent.
    std::vector<std::pair<std::string, std::string>> SentParameters() const {
        // A wrong count is only noted here. With no event at all, the at(0) below throws and ends
        // the test.
        EXPECT_EQ(firebase.events.size(), 1u);
        std::vector<std::pair<std::string, std::string>> parameters;
        for (const auto& param : firebase.events.at(0).Parameters()) {
            parameters.emplace_back(*param.CustomName(), *param.StringValue());
        }
        return parameters;
    }

    QuietLog log;
    Engine::Scene scene{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    // Never started: Analytics needs a wrapper to be built, but these tests report nothing to
    // attribution.
    AdjustWrapper& adjust = scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
    FakeFirebase firebase;
    Analytics analytics{adjust, log.log};
    Engine::Application application;
    int unloads = 0;
    // Declared last because it takes the queue and the log, and its callback counts into unloads.
    LogReporter reporter{analytics, log.log, [this] { ++unloads; }};
};

} // namespace

TEST_F(ReporterFixture, OnlyErrorsAndExceptionsSetLastErrorAndOnlyExceptionsSendEvents) {
    log.log.Info("plain");
    log.log.Warning("careful");
    EXPECT_EQ(reporter.LastError(), std::nullopt);
    log.log.Error("broken");
    EXPECT_EQ(reporter.LastError(), "broken");
    // A warning after an error must not overwrite or clear the remembered text.
    log.log.Warning("later warning");
    EXPECT_EQ(reporter.LastError(), "broken");
    EXPECT_TRUE(firebase.events.empty());
}

TEST_F(ReporterFixture, ExceptionBecomesAnEventWithItsTraceLines) {
    // The trace has a blank line before C and a line break at its end. Neither uses up a number,
    // so C becomes trace3.
    log.log.Exception("bad thing", "at A()\nat B()\n\nat C()\n");
    EXPECT_EQ(firebase.events.at(0).CustomName(), "qv_exception");
    EXPECT_EQ(
        SentParameters(),
        (std::vector<std::pair<std::string, std::string>>{
            {"message", "bad thing"}, {"trace1", "at A()"}, {"trace2", "at B()"}, {"trace3", "at C()"}}))
        << "blank lines give no parameter";
    const std::string expectedText =
        "Send Error to Firebase: bad thing\n\ttrace1: at A()\n\ttrace2: at B()\n\ttrace3: at C()\n";
    // For an exception the remembered text is the whole report with its trace, not just the
    // message.
    EXPECT_EQ(reporter.LastError(), expectedText);
    EXPECT_NE(log.written.str().find(expectedText), std::string::npos) << "logged as an error";
    // Reporting writes an error to the same log it listens to, so without a guard the reporter
    // would hear itself.
    EXPECT_EQ(log.lines.size(), 1u) << "the error logged while reporting is not reported again";
}

TEST_F(ReporterFixture, LongTraceKeepsEightPiecesTheLastHoldingTheRest) {
    std::string trace;
    for (int line = 1; line <= 20; ++line) {
        trace += "line" + std::to_string(line) + "\n";
    }
    // Calls the handler directly rather than through the log.
    reporter.OnException("deep", trace);
    const auto parameters = SentParameters();
    ASSERT_EQ(parameters.size(), 9u);
    EXPECT_EQ(parameters[7], (std::pair<std::string, std::string>{"trace7", "line7"}));
    EXPECT_EQ(parameters[8].first, "trace8");
    EXPECT_TRUE(parameters[8].second.starts_with("line8\nline9\n")) << parameters[8].second;
    EXPECT_NE(parameters[8].second.find("line20"), std::string::npos);
}

TEST_F(ReporterFixture, EmptyTraceGivesTheMessageOnly) {
    log.log.Exception("no trace");
    EXPECT_EQ(SentParameters(), (std::vector<std::pair<std::string, std::string>>{{"message", "no trace"}}));
}

TEST_F(ReporterFixture, LowMemoryAsksForUnloadingAndOutlivedListenersAreHarmless) {
    application.RaiseLowMemory();
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(log.lines.empty());

    // A separate application, so raising its low memory cannot reach the fixture's reporter and
    // only the destroyed one could answer.
    Engine::Application longLived;
    {
        LogReporter shortLived(analytics, log.log, [this] { ++unloads; });
        shortLived.Register(longLived);
    }
    longLived.RaiseLowMemory();
    log.log.Exception("after the short-lived reporter");
    EXPECT_EQ(unloads, 1) << "a destroyed reporter neither unloads nor listens";
    // The fixture's own reporter is still listening to the shared log and sends one event. A
    // second would mean the destroyed reporter had listened too.
    EXPECT_EQ(firebase.events.size(), 1u);
}
