/*
 * Tests how the command line is parsed: accepted options reach the runtime and game settings, and
 * refused ones give a message and a non-zero exit code. An accepted line has no message, while
 * help arrives as a message with exit code zero. The last test carries options through a
 * recording's header and back out through a replay.
 */
#include "App/CommandLine.h"
#include "App/Replay.h"
#include "Engine/Runtime/InputRecording.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
// Puts a program name in front, since argv[0] is not an option. The strings are borrowed, so they
// must live at least until the call returns.
CommandLine Parse(std::initializer_list<const char*> arguments) {
    std::vector<const char*> argv{"tarnwick"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}
} // namespace

TEST(CommandLine, AutoplayWithLevelsReportAndForcedGroups) {
    const CommandLine line = Parse({"--headless", "--autoplay", "--levels", "3", "--report", "out.json",
                                    "--ab", "ControlScheme=AnywhereHybrid", "--ab", "LevelTable=GW"});
    // The message is streamed only when the assertion fails, which is when it holds a value, so an
    // empty optional is not dereferenced.
    ASSERT_FALSE(line.message) << *line.message;
    EXPECT_TRUE(line.runtime.headless);
    EXPECT_TRUE(line.game.autoplay);
    EXPECT_EQ(line.game.levels, 3);
    EXPECT_EQ(line.game.report, std::filesystem::path("out.json"));
    using Group = std::pair<std::string, std::string>;
    // A repeated --ab adds a pair instead of replacing the one before, and the pairs keep their
    // order on the line.
    EXPECT_EQ(line.game.abGroups,
              (std::vector<Group>{{"ControlScheme", "AnywhereHybrid"}, {"LevelTable", "GW"}}));
}

// Each refused line, with the words its message must hold.
TEST(CommandLine, RefusesWhatTheGameCannotDoInWords) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // Several rows lie just past a limit: 4294967296 is one more than the largest unsigned 32-bit
    // value, and 9223372036854775808 one more than the largest signed 64-bit value, so a number
    // that wrapped round on parsing would be caught here.
    const std::vector<Case> cases{
        {{"--levels", "2"}, "--levels needs --autoplay"},
        {{"--report", "out.json"}, "--report needs --autoplay"},
        {{"--bot-trace"}, "--bot-trace needs --autoplay"},
        {{"--autoplay", "--levels", "0"}, "--levels must be at least 1, not 0"},
        {{"--frames", "-1"}, "--frames must be at least 0"},
        {{"--dt", "0"}, "--dt must be between 0.0001 and 1 seconds, not 0"},
        {{"--dt", "1e-300"}, "--dt must be between 0.0001 and 1 seconds"},
        {{"--dt", "1.5"}, "--dt must be between 0.0001 and 1 seconds"},
        {{"--dt", "inf"}, "--dt must be between 0.0001 and 1 seconds"},
        {{"--dt", "nan"}, "--dt expects a finite number"},
        {{"--frames", "9223372036854775808"}, "--frames must be at most 1000000000"},
        {{"--frames", "1e300"}, "--frames must be at most 1000000000"},
        {{"--frames", "2.5"}, "--frames expects a whole number"},
        {{"--autoplay", "--levels", "99999999999999999999"}, "--levels must be at most 1000000"},
        {{"--seed", "4294967296"}, "--seed must be at most 4294967295"},
        {{"--seed", "-1"}, "--seed must be at least 0"},
        {{"--fps-cap", "100000"}, "--fps-cap must be at most 1000"},
        {{"--screenshot-frame", "-9223372036854775809"}, "--screenshot-frame must be at least 1"},
        {{"--screenshot-frame", "0"}, "--screenshot-frame must be at least 1"},
        {{"--fps-cap", "abc"}, "--fps-cap expects a number"},
        {{"--ab", "Speed=Fast"}, "no test \"Speed\""},
        {{"--ab", "ControlScheme"}, "expects Prefix=Group"},
        {{"--ab", "ControlScheme=Fast"}, "has no group \"Fast\" (its groups are AnywhereV2, AnywhereHybrid)"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs a window"},
        {{"--replay", "run.jsonl", "--seed", "3"}, "--seed cannot go with --replay"},
        {{"--replay", "run.jsonl", "--autoplay"}, "--autoplay cannot go with --replay"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"tarnwick"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // An assert leaves the whole test, so the rows after a wrongly accepted line are not
        // tried; going on would dereference an empty message.
        ASSERT_TRUE(line.message.has_value()) << c.says;
        EXPECT_NE(line.message->find(c.says), std::string::npos) << *line.message;
        // The option's name once at the start, not CLI11's "--x: --x ...".
        EXPECT_EQ(line.message->find(": --"), std::string::npos) << *line.message;
        EXPECT_NE(line.exitCode, 0) << c.says;
        // Bounds in short form: no limit printed as hundreds of digits.
        EXPECT_LT(line.message->size(), 200u) << *line.message;
    }
}

// Covers the inclusive ends of ranges whose outsides are refused above: --seed takes 4294967295
// here, while 4294967296 is refused there.
TEST(CommandLine, NumberBoundsThemselvesAreAccepted) {
    const CommandLine low = Parse({"--dt", "0.0001", "--frames", "0", "--seed", "0", "--fps-cap", "1"});
    ASSERT_FALSE(low.message) << *low.message;
    // Exact equality works because both sides should be the double nearest to 0.0001; a value that
    // had passed through a float would differ.
    EXPECT_EQ(low.runtime.deltaTime, 0.0001);
    EXPECT_EQ(low.runtime.seed, 0u);
    const CommandLine high = Parse({"--dt", "1", "--frames", "1000000000", "--seed", "4294967295",
                                    "--fps-cap", "1000", "--screenshot-frame", "1000000000"});
    ASSERT_FALSE(high.message) << *high.message;
    EXPECT_EQ(high.runtime.frames, 1'000'000'000);
    EXPECT_EQ(high.runtime.seed, 4294967295u);
    EXPECT_EQ(high.runtime.fpsCap, 1000);
}

TEST(CommandLine, AnUnknownTestIsNamedWithTheKnownOnes) {
    const CommandLine line = Parse({"--ab", "Speed=Fast"});
    ASSERT_TRUE(line.message);
    EXPECT_NE(line.message->find("Speed"), std::string::npos);
    EXPECT_NE(line.message->find("ControlScheme"), std::string::npos);
}

TEST(CommandLine, FramesUnderEitherNameAndQuiet) {
    EXPECT_EQ(Parse({"--frames", "5"}).runtime.frames, 5);
    EXPECT_EQ(Parse({"--quit-after-frames", "7"}).runtime.frames, 7);
    EXPECT_TRUE(Parse({}).runtime.logToConsole);
    EXPECT_FALSE(Parse({"--quiet"}).runtime.logToConsole);
    // Given without --headless, since the two together are refused above.
    EXPECT_FALSE(Parse({"--screenshot", "shot.png"}).message);
}

// Every option once, each with its own line, and none of CLI11's defaults or dependency notes.
TEST(CommandLine, HelpListsEachOptionOnceWithoutNoise) {
    const CommandLine line = Parse({"--help"});
    ASSERT_TRUE(line.message);
    EXPECT_EQ(line.exitCode, 0);
    const std::string& help = *line.message;
    for (const char* noise :
         {"Needs:", "{false}", "{true}", "POSITIVE", "NONNEGATIVE", "Excludes:", "TEXT:"}) {
        EXPECT_EQ(help.find(noise), std::string::npos) << noise << " in\n" << help;
    }
    for (const char* option : {"--frames", "--quiet", "--levels", "--dt"}) {
        const auto first = help.find(option);
        ASSERT_NE(first, std::string::npos) << option;
        // The search goes on one character past the first hit, so a second mention anywhere fails,
        // even in another option's description or as the start of a longer option name.
        EXPECT_EQ(help.find(option, first + 1), std::string::npos) << option << " twice in\n" << help;
    }
}

TEST(CommandLine, ARecordingKeepsTheGameOptionsAndAReplayParsesThemAgain) {
    const CommandLine recorded =
        Parse({"--headless", "--autoplay", "--levels", "2", "--seed", "4", "--ab", "ControlScheme=AnywhereV2",
               "--data-dir=/tmp/elsewhere", "--record-input", "run.jsonl", "--quiet", "--dt", "0.05",
               "--report", "out.json", "--bot-trace"});
    ASSERT_FALSE(recorded.message) << *recorded.message;
    EXPECT_EQ(recorded.runtime.recordInput, std::filesystem::path("run.jsonl"));
    // The kept options stay in the order given, while --headless, --seed, --data-dir,
    // --record-input, --quiet, --report and --bot-trace drop out. The comparison is on text, so a
    // change in spacing or order fails too.
    EXPECT_EQ(
        recorded.runtime.recordingAppOptions,
        R"({"arguments":["--autoplay","--levels","2","--ab","ControlScheme=AnywhereV2","--dt","0.05"]})")
        << "not where the output goes, nor what the recording holds itself";

    const TestSupport::TempDirectory root;
    Engine::InputRecording recording;
    recording.app = recorded.runtime.recordingAppOptions;
    const std::filesystem::path file = root.path() / "run.jsonl";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below. The header line alone is enough, as only the options are
    // checked.
    std::ofstream(file) << Engine::InputRecordingHeaderLine(recording) << "\n";
    const std::string fileText = file.string();
    const CommandLine asked =
        Parse({"--replay", fileText.c_str(), "--data-dir", "D", "--report", "again.json"});
    ASSERT_FALSE(asked.message) << *asked.message;
    // The result joins two sources: levels 2 and the 0.05 step come from the recorded arguments,
    // while the data directory and the report path come from the asked line.
    const CommandLine replay = ReplayCommandLine(asked);
    EXPECT_NE(replay.runtime.replay, nullptr);
    // Neither the asked line nor the kept arguments hold --headless, so the replay turns it on by
    // itself.
    EXPECT_TRUE(replay.runtime.headless);
    EXPECT_TRUE(replay.game.autoplay);
    EXPECT_EQ(replay.game.levels, 2);
    EXPECT_EQ(replay.runtime.deltaTime, 0.05);
    EXPECT_EQ(replay.game.abGroups.size(), 1u);
    EXPECT_EQ(replay.runtime.dataDirectory, std::filesystem::path("D"));
    EXPECT_EQ(replay.game.report, std::filesystem::path("again.json"));
    EXPECT_FALSE(replay.runtime.recordInput);

    // Opening the file again truncates it, so this header replaces the earlier one. The asked line
    // is not parsed again, because ReplayCommandLine reads the file itself. The recorded --levels
    // 0 breaks two rules: it is below 1 and comes without --autoplay.
    std::ofstream(file)
        << R"({"input_recording":1,"seed":1,"fixed_dt":null,"window":[1,1],"drawable":[1,1],)"
        << R"("full_screen":false,"refresh_rate":[60,1],"app":{"arguments":["--levels","0"]}})";
    try {
        ReplayCommandLine(asked);
        ADD_FAILURE() << "recorded options that do not parse were taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(fileText + ": the recorded options are refused"),
                  std::string::npos)
            << error.what();
    }
}
