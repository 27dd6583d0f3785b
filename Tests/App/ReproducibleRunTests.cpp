// The executable repeats a run: the seed it prints (drawn when none is given) and the same options give
// the same bot report, events, stored record and input recording, and a recording replays to all of
// them. Only what the wall clock writes (record times, install and first-open dates) is left out.
#include "Tests/Support/ExecutableRuns.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

using TestSupport::Json;
using TestSupport::TempDirectory;

// What one run leaves behind for comparing. ExpectSameRun compares the report, events and record;
// data only says where the run's stores are, and differs from run to run.
struct GameRun {
    std::filesystem::path data;
    std::string report;
    std::vector<Json> events;
    Json record;
};

// Runs the program to its end and collects the results. The name picks both the data directory
// (root/name) and the report file (root/name.json), so each run in a test needs its own name: a
// repeated one would start on the stores of the earlier run.
GameRun RunTarnwick(const std::filesystem::path& root, const std::string& name, const std::string& arguments,
                    std::string* output = nullptr) {
    GameRun run{root / name, {}, {}, {}};
    const std::filesystem::path report = root / (name + ".json");
    const TestSupport::ProcessOutput result =
        TestSupport::RunExecutable(TARNWICK_EXECUTABLE, arguments + " --quiet --report " + report.string() +
                                                            " --data-dir " + run.data.string());
    // Only -1 is refused here. A run that ends with another non-zero code is still collected and
    // compared.
    EXPECT_NE(result.exitCode, -1) << name;
    if (output != nullptr) {
        *output = result.text;
    }
    // The report is kept as raw bytes, so even a change of spacing counts as a difference. Events
    // and record lose their wall clock values first, since those differ between two equal runs.
    run.report = TestSupport::FileBytes(report);
    run.events = TestSupport::WithoutWallClock(TestSupport::DumpEvents(TARNWICK_EXECUTABLE, run.data));
    run.record = TestSupport::StoredRecordWithoutWallClock(run.data);
    return run;
}

void ExpectSameRun(const GameRun& expected, const GameRun& actual, const std::string& what) {
    EXPECT_EQ(actual.report, expected.report) << what;
    EXPECT_EQ(actual.record, expected.record) << what;
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, so the calling test goes on to its next check.
    ASSERT_EQ(actual.events.size(), expected.events.size()) << what;
    for (std::size_t i = 0; i < expected.events.size(); ++i) {
        EXPECT_EQ(actual.events[i], expected.events[i]) << what << ", event " << i;
    }
}

} // namespace

TEST(ReproducibleRuns, TheDrawnSeedRepeatsABotRunAndItsRecordingReplaysIt) {
    TempDirectory root("tarnwick-repeat");
    // One level on frames of 1/40 s: a few seconds a run. The groups a QA run pins; the rest are drawn.
    const std::string play = "--headless --autoplay --levels 1 --dt 0.025 --ab ControlScheme=AnywhereV2 "
                             "--ab HorizontalMove=On --ab LevelTable=2";
    std::string printed;
    // No --seed is given here, so the program draws one and prints it; the printed text is the
    // only place the test learns it from.
    const GameRun drawn = RunTarnwick(
        root.path(), "drawn", play + " --record-input " + (root.path() / "drawn.jsonl").string(), &printed);
    // The match keeps iterators into the printed text, so that string must stay alive and
    // unchanged for as long as the seed is read from it.
    std::smatch seed;
    ASSERT_TRUE(std::regex_search(printed, seed, std::regex("seed ([0-9]+)"))) << printed;
    // Two empty reports would compare equal, so an empty one has to stop the test here.
    ASSERT_FALSE(drawn.report.empty());
    const auto finished = TestSupport::Select(drawn.events, "analytics", "event", "level_finished");
    EXPECT_EQ(finished.size(), 1u) << "a run worth comparing";

    const GameRun again = RunTarnwick(root.path(), "again",
                                      play + " --seed " + seed[1].str() + " --record-input " +
                                          (root.path() / "again.jsonl").string());
    ExpectSameRun(drawn, again, "--seed " + seed[1].str());
    // The files are compared byte for byte, so anything in a recording that followed the run's
    // name or directory would fail this.
    EXPECT_EQ(TestSupport::FileBytes(root.path() / "again.jsonl"),
              TestSupport::FileBytes(root.path() / "drawn.jsonl"))
        << "the same input recording";

    // The replay is given none of the play options: no seed, level count, frame time or groups. To
    // end the same, it must take them from the recording.
    const GameRun replayed = RunTarnwick(root.path(), "replayed",
                                         "--replay " + (root.path() / "drawn.jsonl").string() +
                                             " --record-input " + (root.path() / "replayed.jsonl").string());
    ExpectSameRun(drawn, replayed, "--replay");
    EXPECT_EQ(TestSupport::FileBytes(root.path() / "replayed.jsonl"),
              TestSupport::FileBytes(root.path() / "drawn.jsonl"))
        << "recorded again, frame by frame the same";
}

TEST(ReproducibleRuns, ABrokenRecordingIsRefusedWithItsFileAndLine) {
    TempDirectory root("tarnwick-repeat");
    const std::filesystem::path file = root.path() / "broken.jsonl";
    std::ofstream(file) << R"({"input_recording":1,"seed":1,"fixed_dt":null,"window":[1,1],"drawable":[1,1],)"
                        << R"("full_screen":false,"refresh_rate":[60,1],"app":{"arguments":[]}})"
                        << "\n"
                        << R"({"frame":2,"dt":0.1,"realtime":0})"
                        << "\n";
    const TestSupport::ProcessOutput result = TestSupport::RunExecutable(
        TARNWICK_EXECUTABLE, "--replay " + file.string() + " --data-dir " + (root.path() / "D").string(),
        true);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.text.find(file.string() + ":2: frame 1 expected here, not 2"), std::string::npos)
        << result.text;
}
