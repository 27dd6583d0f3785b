/*
 * Checks the event store through its file: what is appended and flushed must come back through the
 * reader in the same order and with the same values. The later tests cover the ways a file can
 * fail. A missing one reads as empty, an unusable one loses records without throwing, and a
 * damaged one is renamed so that a new file can take its place. The last test covers the limit on
 * how many records are kept.
 */
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Tests/Sdk/SdkTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace Sdk;
using namespace SdkTest;
using LogCapture = TestSupport::LogCapture;
using TestSupport::TempDirectory;

TEST(EventStore, RecordsReadBackInOrderWithTheirValuesAndDumpAsJsonLines) {
    TempDirectory data;
    // Quotes, a semicolon and SQL text would break a statement put together by pasting strings,
    // and the last three bytes are one UTF-8 character. The same text serves as event name and as
    // parameter value.
    const std::string awkward = "it's \"quoted\"; DROP TABLE events; -- \xE6\xBC\xA2";
    {
        // The scope closes the first store before the file is opened again, so the third record
        // really comes from a later run.
        EventStore store(data.path());
        store.Append({FixedTime(),
                      "analytics",
                      "event",
                      awkward,
                      {{"text", awkward}, {"big", std::int64_t{9223372036854775807}}, {"ratio", 0.1}}});
        store.Append({FixedTime(), "attribution", "event", "tok123", {}});
        EXPECT_TRUE(store.Flush());
    } // closing writes nothing more and loses nothing

    EventStore reopened(data.path());
    reopened.Append(
        {FixedTime(), "analytics", "user_property", "test_group_0", {{"value", std::string("A_x")}}});
    ASSERT_TRUE(reopened.Flush());

    const auto events = ReadEventStore(reopened.filePath());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, awkward);
    // The largest int64_t has to come back digit for digit; passing through a double would turn it
    // into 9223372036854775808. The dump escapes quotes but leaves the UTF-8 bytes as they are.
    EXPECT_EQ(events[0].parameters.dump(),
              R"({"text":")" + std::string("it's \\\"quoted\\\"; DROP TABLE events; -- ") + "\xE6\xBC\xA2" +
                  R"(","big":9223372036854775807,"ratio":0.1})");
    EXPECT_EQ(events[0].time, FixedTime());
    EXPECT_EQ(events[2].kind, "user_property") << "records of a later run follow";

    std::ostringstream dump;
    EXPECT_EQ(DumpEvents(data.path(), dump), 3u);
    std::istringstream lines(dump.str());
    std::string line;
    std::getline(lines, line);
    // The second read overwrites the first line, leaving the record without parameters to be
    // compared.
    std::getline(lines, line);
    EXPECT_EQ(line,
              R"({"time":"2024-02-29T12:34:56.789012Z","sdk":"attribution","kind":"event","name":"tok123",)"
              R"("parameters":{}})");
}

TEST(EventStore, NoFileDumpsNothing) {
    TempDirectory data;
    std::ostringstream dump;
    EXPECT_EQ(DumpEvents(data.path() / "never-run", dump), 0u);
    EXPECT_EQ(dump.str(), "");
    // Reading must not create the directory as a side effect.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "never-run"));
}

TEST(EventStore, UnusableFileLosesRecordsWithOneLoggedErrorAndNeverThrows) {
    TempDirectory data;
    // A regular file in the place of the directory makes opening fail whatever the user's
    // permissions are.
    std::ofstream(data.path() / "blocker") << "a file where the data directory should be";
    LogCapture log;
    EventStore store(data.path() / "blocker", log.Sink());
    EXPECT_FALSE(store.opened().get());
    store.Append({FixedTime(), "analytics", "event", "a", {}});
    EXPECT_FALSE(store.Flush());
    store.Append({FixedTime(), "analytics", "event", "b", {}});
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u) << "one message for the failure, not one per batch";
}

// A damaged file once kept analytics off for that install for good: every start failed on it again.
TEST(EventStore, DamagedFileIsReportedByTheReaderAndSetAsideByTheStore) {
    TempDirectory data;
    const std::string damaged(4096, 'x');
    std::ofstream(data.path() / eventStoreFileName) << damaged;
    std::ostringstream dump;
    // Damage makes the reader throw, unlike a missing file, which counts as 0 records. The damaged
    // file stays in place for the store to find below.
    EXPECT_ANY_THROW(DumpEvents(data.path(), dump));

    LogCapture log;
    {
        EventStore store(data.path(), log.Sink());
        // Opening still succeeds, because the store goes on with a new file once the damaged one
        // is renamed.
        EXPECT_TRUE(store.opened().get());
        store.Append({FixedTime(), "analytics", "event", "a", {}});
        EXPECT_TRUE(store.Flush());
    }
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_NE(log.Messages(Engine::LogType::Error)[0].find("is damaged"), std::string::npos);
    ASSERT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_NE(log.Messages(Engine::LogType::Warning)[0].find("events.db.corrupt-1"), std::string::npos);

    const auto aside = data.path() / (std::string(eventStoreFileName) + ".corrupt-1");
    std::ifstream kept(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << "kept for salvage";
    ASSERT_EQ(ReadEventStore(data.path() / eventStoreFileName).size(), 1u);

    EventStore next(data.path(), log.Sink()); // the next start opens the new file without a word
    EXPECT_TRUE(next.opened().get());
    // The log is shared with the first store, so the two lines are its error and its warning, and
    // this opening added none.
    EXPECT_EQ(log.lines().size(), 2u);
}

// The file of a long-lived install once grew by every record ever sent.
TEST(EventStore, KeepsOnlyTheNewestRecords) {
    TempDirectory data;
    for (int run = 0; run < 2; ++run) {
        // Each run appends six records and flushes after every second one. The names run from 0 to
        // 11 over both runs, and with a limit of 5 only 7 to 11 remain.
        EventStore store(data.path(), {}, {.keepRecords = 5});
        for (int i = 0; i < 6; ++i) {
            store.Append({FixedTime(), "analytics", "event", std::to_string(run * 6 + i), {}});
            if (i % 2 == 1) {
                ASSERT_TRUE(store.Flush());
            }
        }
    }
    const auto events = ReadEventStore(data.path() / eventStoreFileName);
    std::vector<std::string> names;
    for (const auto& event : events) {
        names.push_back(event.name);
    }
    // The order is that of appending, not of the text, which would put 10 before 7.
    EXPECT_EQ(names, (std::vector<std::string>{"7", "8", "9", "10", "11"}));
}
