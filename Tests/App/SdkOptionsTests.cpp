// The command line's SDK options and the event dump's entry.
#include "App/CommandLine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Puts a program name in front, as argv[0] would hold it, and parses the rest. Only pointers are
// passed on, so a path whose c_str() is used must outlive the call. No null pointer closes the
// array: the count alone marks its end.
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

    // CMakeLists.txt stands in as a file sure to exist in the source tree. It is not JSON, so the
    // option must accept a readable file without parsing it as JSON.
    const CommandLine line =
        Parse({"--analytics-status", "PermissionDenied", "--attribution",
               TARNWICK_SOURCE_DIR "/CMakeLists.txt", "--dump-events", "--data-dir", "D"});
    // The message is dereferenced only when the assertion fails, which is just when there is one.
    ASSERT_FALSE(line.message) << *line.message;
    EXPECT_EQ(line.sdk.analyticsStatus, Sdk::DependencyStatus::PermissionDenied);
    EXPECT_EQ(line.sdk.attributionFile, std::filesystem::path(TARNWICK_SOURCE_DIR "/CMakeLists.txt"));
    EXPECT_TRUE(line.dumpEvents);
    EXPECT_EQ(line.runtime.dataDirectory, std::filesystem::path("D"));

    const CommandLine unknown = Parse({"--analytics-status", "Broken"});
    ASSERT_TRUE(unknown.message);
    // MissingDependency was not on the command line, so finding it shows that the message lists
    // the accepted names and does not merely echo the bad one.
    EXPECT_NE(unknown.message->find("MissingDependency"), std::string::npos) << "names the statuses";
    EXPECT_TRUE(Parse({"--attribution", "/no/such/file.json"}).message);
}

TEST(SdkOptions, DumpOfAnEmptyDataDirectoryPrintsNothing) {
    // The directory exists but holds no event store. That counts as success: exit code 0, and
    // nothing on either stream.
    const auto data = std::filesystem::temp_directory_path() / "tarnwick-dump-empty";
    std::filesystem::create_directories(data);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpEventsCommand(data, out, err), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
    std::filesystem::remove_all(data);
}

namespace {
// Writes a settings file into the system's temporary directory, replacing one of the same name.
// The stream is a temporary, so the file is closed before the path is returned. The caller keeps
// the path in a variable while its c_str() is in use, and removes the file.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path;
}
} // namespace

TEST(SdkOptions, AdsFileCountryAndReviewError) {
    const CommandLine defaults = Parse({});
    // Compared with a freshly made LocalAdSettings and not with a number, so a new default does
    // not break the test.
    EXPECT_EQ(defaults.sdk.ads.interstitial.ecpm, Sdk::LocalAdSettings{}.interstitial.ecpm);
    EXPECT_FALSE(defaults.sdk.countryCode);
    EXPECT_FALSE(defaults.sdk.reviewFailure);

    const auto ads =
        WriteFile("tarnwick-ads-options.json", R"({"interstitial": {"ecpm": 42.5}, "countryCode": "DE"})");
    // The file says DE and the option says cn. The two land in separate fields, so neither
    // overwrites the other. The review error is split at its colon into a step and a code.
    const CommandLine line =
        Parse({"--ads", ads.c_str(), "--country", "cn", "--review-error", "launch:NetworkError"});
    ASSERT_FALSE(line.message) << *line.message;
    EXPECT_EQ(line.sdk.ads.interstitial.ecpm, 42.5);
    EXPECT_EQ(line.sdk.ads.countryCode, "DE") << "the file's own country stays in the settings";
    EXPECT_EQ(line.sdk.countryCode, "CN") << "--country wins, upper-cased";
    ASSERT_TRUE(line.sdk.reviewFailure);
    EXPECT_EQ(line.sdk.reviewFailure->step, Sdk::ReviewStep::Launch);
    EXPECT_EQ(line.sdk.reviewFailure->code, Sdk::ReviewErrorCode::NetworkError);

    // The short form: no step before a colon, and the name in lower case. The match ignores case,
    // and the step is derived from the code, here Launch.
    const CommandLine byCode = Parse({"--review-error", "dialogunavailable"});
    ASSERT_TRUE(byCode.sdk.reviewFailure);
    EXPECT_EQ(byCode.sdk.reviewFailure->step, Sdk::ReviewStep::Launch) << "the code's own step";
    std::filesystem::remove(ads);
}

TEST(SdkOptions, BadAdsCountryAndReviewArgumentsAreRejected) {
    const auto unknownKey = WriteFile("tarnwick-ads-unknown.json", R"({"interstitial": {"ecmp": 1}})");
    const auto wrongType = WriteFile("tarnwick-ads-type.json", R"({"seed": "one"})");
    // Each case holds an option and its value, so arguments[1] below is always there to name the
    // case. The country cases fail in different ways: USA has only letters but is too long, while
    // 1A has the right length but holds a digit.
    const struct {
        std::vector<const char*> arguments;
        const char* mentioned; // in the message
    } cases[] = {
        {{"--ads", unknownKey.c_str()}, "ecmp"},
        {{"--ads", wrongType.c_str()}, "seed"},
        {{"--ads", "/no/such/ads.json"}, "--ads"},
        {{"--country", "USA"}, "two-letter"},
        {{"--country", "1A"}, "two-letter"},
        {{"--review-error", "Bogus"}, "DialogUnavailable"},
        {{"--review-error", "NoError"}, "NoError"},
        {{"--review-error", "later:NetworkError"}, "request:NAME"},
    };
    for (const auto& badCase : cases) {
        const CommandLine line = Parse(badCase.arguments);
        // Must be an ASSERT: the checks below dereference the message.
        ASSERT_TRUE(line.message) << badCase.arguments[1];
        EXPECT_NE(line.exitCode, 0) << badCase.arguments[1];
        EXPECT_NE(line.message->find(badCase.mentioned), std::string::npos)
            << badCase.arguments[1] << ": " << *line.message;
    }
    std::filesystem::remove(unknownKey);
    std::filesystem::remove(wrongType);
}

// Settings files are read with a bound: a larger or endless file stops the command line, naming it.
TEST(SdkOptions, SettingsFilesAreReadWithASizeBound) {
    // 2 to the power 20 is 1048576, the number the messages below spell out.
    const std::size_t limit = std::size_t{1} << 20;
    // Two braces and limit - 2 spaces make exactly the limit; the next file has one space more and
    // so is one byte over. Trailing spaces keep both valid JSON, so size is the only thing that
    // can tell them apart.
    const auto atLimit = WriteFile("tarnwick-settings-at-limit.json", "{}" + std::string(limit - 2, ' '));
    const auto overLimit = WriteFile("tarnwick-settings-over-limit.json", "{}" + std::string(limit - 1, ' '));
    for (const char* option : {"--attribution", "--ads"}) {
        const CommandLine accepted = Parse({option, atLimit.c_str()});
        EXPECT_FALSE(accepted.message) << option << ": " << *accepted.message;
    }
    // Kept in a variable because the table below stores its c_str() pointer, which must hold until
    // the loop ends.
    const auto directory = std::filesystem::temp_directory_path();
    const struct {
        std::vector<const char*> arguments;
        std::string mentioned;
    } cases[] = {
        {{"--attribution", "/dev/zero"}, "/dev/zero is larger than 1048576 bytes"},
        {{"--ads", "/dev/zero"}, "/dev/zero is larger than 1048576 bytes"},
        {{"--attribution", overLimit.c_str()}, overLimit.string() + " is larger than 1048576 bytes"},
        {{"--ads", overLimit.c_str()}, overLimit.string() + " is larger than 1048576 bytes"},
        {{"--attribution", directory.c_str()}, directory.string() + " is a directory"},
        {{"--attribution", "/no/such/file.json"}, "cannot read /no/such/file.json"},
    };
    // /dev/zero has no end, so these cases finish only if reading stops at the bound.
    for (const auto& badCase : cases) {
        const CommandLine line = Parse(badCase.arguments);
        ASSERT_TRUE(line.message) << badCase.mentioned;
        EXPECT_NE(line.exitCode, 0) << badCase.mentioned;
        EXPECT_NE(line.message->find(badCase.mentioned), std::string::npos) << *line.message;
        // Both options share the same file messages, so the message must also say which option
        // named the file.
        EXPECT_NE(line.message->find(badCase.arguments[0]), std::string::npos) << *line.message;
    }
    std::filesystem::remove(atLimit);
    std::filesystem::remove(overLimit);
}
