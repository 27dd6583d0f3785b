#include "App/CommandLine.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
CommandLine Parse(std::initializer_list<const char*> arguments) {
    std::vector<const char*> argv{"tarnwick"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}
} // namespace

TEST(CommandLine, AutoplayWithLevelsReportAndForcedGroups) {
    const CommandLine line = Parse({"--headless", "--autoplay", "--levels", "3", "--report", "out.json",
                                    "--ab", "ControlScheme=AnywhereHybrid", "--ab", "LevelTable=GW"});
    ASSERT_FALSE(line.message) << *line.message;
    EXPECT_TRUE(line.runtime.headless);
    EXPECT_TRUE(line.game.autoplay);
    EXPECT_EQ(line.game.levels, 3);
    EXPECT_EQ(line.game.report, std::filesystem::path("out.json"));
    using Group = std::pair<std::string, std::string>;
    EXPECT_EQ(line.game.abGroups,
              (std::vector<Group>{{"ControlScheme", "AnywhereHybrid"}, {"LevelTable", "GW"}}));
}

TEST(CommandLine, RejectsWhatTheGameCannotDo) {
    for (const auto& arguments :
         std::vector<std::vector<const char*>>{{"--levels", "2"},                  // needs --autoplay
                                               {"--report", "out.json"},           // needs --autoplay
                                               {"--ab", "Speed=Fast"},             // no such test
                                               {"--ab", "ControlScheme"},          // no group
                                               {"--autoplay", "--levels", "0"}}) { // at least one level
        std::vector<const char*> argv{"tarnwick"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(line.message.has_value()) << arguments.front() << " " << arguments.back();
        EXPECT_NE(line.exitCode, 0);
    }
}

TEST(CommandLine, AnUnknownTestIsNamedWithTheKnownOnes) {
    const CommandLine line = Parse({"--ab", "Speed=Fast"});
    ASSERT_TRUE(line.message);
    EXPECT_NE(line.message->find("Speed"), std::string::npos);
    EXPECT_NE(line.message->find("ControlScheme"), std::string::npos);
}
