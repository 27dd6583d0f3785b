/*
 * Runs argument lists through the sample's parser and checks the settings, message and exit code
 * it returns. A message is set for refusals and for --help alike, and is empty when the arguments
 * are accepted, so tests look at it before reading the parsed values.
 */
#include "Samples/Stacker/App/CommandLine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
Stacker::CommandLine Parse(std::vector<const char*> arguments) {
    // The parser gets the list as main would, with the program's name in the first place.
    arguments.insert(arguments.begin(), "stacker");
    return Stacker::ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}
} // namespace

// Each refused number or file, with the words its message must hold.
TEST(StackerCommandLine, RefusesUnboundedNumbersAndFilesInWords) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // Several values sit one past an edge: 9223372036854775808 is 2^63, one more than a signed
    // 64-bit integer holds, and 4294967296 is 2^32, one more than a 32-bit seed holds. 1e-300 is
    // finite and above zero, so only the range check can refuse it. /dev/zero never ends, so the
    // size limit has to stop the reading.
    const std::vector<Case> cases{
        {{"--dt", "nan"}, "--dt expects a finite number"},
        {{"--dt", "1e-300"}, "--dt must be between 0.0001 and 1 seconds"},
        {{"--dt", "0"}, "--dt must be between 0.0001 and 1 seconds"},
        {{"--frames", "9223372036854775808"}, "--frames must be at most 1000000000"},
        {{"--frames", "-1"}, "--frames must be at least 0"},
        {{"--autoplay", "--runs", "0"}, "--runs must be at least 1"},
        {{"--autoplay", "--runs", "1e12"}, "--runs must be at most 1000000"},
        {{"--seed", "4294967296"}, "--seed must be at most 4294967295"},
        {{"--fps-cap", "0"}, "--fps-cap must be at least 1"},
        {{"--screenshot-frame", "1.5"}, "--screenshot-frame expects a whole number"},
        {{"--ads", "/dev/zero"}, "/dev/zero is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        const Stacker::CommandLine line = Parse(c.arguments);
        ASSERT_TRUE(line.message.has_value()) << c.says;
        EXPECT_NE(line.message->find(c.says), std::string::npos) << *line.message;
        // These are the first digits of the largest double, which would appear if a message wrote
        // that value out as a bound.
        EXPECT_EQ(line.message->find("179769313"), std::string::npos) << "a bound in 309 digits";
        // Said as tarnwick says it: the option's name once, then a pointer to --help, not the whole help.
        EXPECT_EQ(line.message->find(": --"), std::string::npos) << *line.message;
        EXPECT_LT(line.message->size(), 200u) << *line.message;
        EXPECT_NE(line.exitCode, 0) << c.says;
    }
}

TEST(StackerCommandLine, NumbersWithinTheirBoundsAreTaken) {
    // The frame count and the seed equal their upper bounds, so the limits are inclusive.
    const Stacker::CommandLine line =
        Parse({"--dt", "0.5", "--frames", "1000000000", "--autoplay", "--runs", "7", "--seed", "4294967295"});
    ASSERT_FALSE(line.message) << *line.message;
    EXPECT_EQ(line.runtime.deltaTime, 0.5);
    EXPECT_EQ(line.runtime.frames, 1'000'000'000);
    EXPECT_EQ(line.runs, 7);
    EXPECT_EQ(line.runtime.seed, 4294967295u);
}

// The runtime's options are the ones tarnwick declares, through the same call: what one game's command
// line takes, the other's does.
TEST(StackerCommandLine, TakesTheRuntimeOptionsAsTarnwickDoes) {
    const Stacker::CommandLine line =
        Parse({"--quit-after-frames", "7", "--lang", "ja", "--quiet", "--data-dir", "/tmp/stacker data",
               "--content-dir", "c", "--offline"});
    ASSERT_FALSE(line.message) << *line.message;
    // --quit-after-frames fills the same field as --frames.
    EXPECT_EQ(line.runtime.frames, 7);
    EXPECT_EQ(line.runtime.language, "ja");
    EXPECT_FALSE(line.runtime.logToConsole);
    EXPECT_EQ(line.runtime.dataDirectory, std::filesystem::path("/tmp/stacker data"));
    EXPECT_EQ(line.runtime.contentDirectory, std::filesystem::path("c"));
    EXPECT_TRUE(line.runtime.offline);

    const Stacker::CommandLine refused = Parse({"--screenshot", "shot.png", "--headless"});
    ASSERT_TRUE(refused.message);
    // Finding the text at position 0 makes this a starts-with check.
    EXPECT_EQ(refused.message->rfind("--screenshot needs a window", 0), 0u) << *refused.message;
    EXPECT_NE(refused.exitCode, 0);

    const Stacker::CommandLine help = Parse({"--help"});
    ASSERT_TRUE(help.message);
    EXPECT_EQ(help.message->find("{false}"), std::string::npos) << *help.message;
}
