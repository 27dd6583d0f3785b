// The command line's SDK options and the event dump's entry.
#include "App/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tarnwick");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}
} // namespace

TEST(SdkOptions, AnalyticsStatusAttributionFileAndDump) {
    const CommandLine defaults = Parse({});
    EXPECT_EQ(defaults.sdk.analyticsStatus, Sdk::DependencyStatus::Available);
    EXPECT_FALSE(defaults.sdk.attributionFile);
    EXPECT_FALSE(defaults.dumpEvents);

    const CommandLine line =
        Parse({"--analytics-status", "PermissionDenied", "--attribution",
               TARNWICK_SOURCE_DIR "/CMakeLists.txt", "--dump-events", "--data-dir", "D"});
    ASSERT_FALSE(line.message) << *line.message;
    EXPECT_EQ(line.sdk.analyticsStatus, Sdk::DependencyStatus::PermissionDenied);
    EXPECT_EQ(line.sdk.attributionFile, std::filesystem::path(TARNWICK_SOURCE_DIR "/CMakeLists.txt"));
    EXPECT_TRUE(line.dumpEvents);
    EXPECT_EQ(line.runtime.dataDirectory, std::filesystem::path("D"));

    const CommandLine unknown = Parse({"--analytics-status", "Broken"});
    ASSERT_TRUE(unknown.message);
    EXPECT_NE(unknown.message->find("MissingDependency"), std::string::npos) << "names the statuses";
    EXPECT_TRUE(Parse({"--attribution", "/no/such/file.json"}).message);
}

TEST(SdkOptions, DumpOfAnEmptyDataDirectoryPrintsNothing) {
    const auto data = std::filesystem::temp_directory_path() / "tarnwick-dump-empty";
    std::filesystem::create_directories(data);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpEventsCommand(data, out, err), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
    std::filesystem::remove_all(data);
}
