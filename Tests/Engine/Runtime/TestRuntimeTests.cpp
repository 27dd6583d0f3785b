/*
 * Exercises a complete runtime without a window: frames of fixed length, injected pointers,
 * preferences across a restart, and starts where the log file cannot be opened. Most tests create
 * a TestRuntime, advance it with Step and then look at the scene or the preferences. The last test
 * leaves the runtime out and writes through the log sinks directly to check rotation on disk.
 */
#include "Engine/Input/EventHandlers.h"
#include "Engine/Input/IRaycaster.h"
#include "Engine/Input/RaycastResult.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/LogSinks.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/TempDirectory.h"
#include "Tests/Support/WholeScreenRaycaster.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <unistd.h>

using namespace Engine;

TEST(TestRuntime, FramesHaveTheFixedLengthAndTheScreenIsTheDevice) {
    // The device text gives width, height and, after the @, the dots per inch, as the screen
    // checks below show.
    TestRuntime runtime({.deltaTime = 0.02, .device = "720x1280@320"});
    runtime.Step(50);
    EXPECT_EQ(runtime.scene().time().frameCount(), 50);
    EXPECT_NEAR(runtime.scene().time().time(), 1.0, 1e-6);
    // Real time is read as the frame begins: 49 whole frames lie behind the 50th.
    EXPECT_NEAR(runtime.scene().time().realtimeSinceStartup(), 0.98, 1e-6);
    const Screen& screen = *runtime.scene().FindService<Screen>();
    EXPECT_EQ(screen.width(), 720);
    EXPECT_EQ(screen.height(), 1280);
    EXPECT_FLOAT_EQ(screen.dpi(), 320.0f);
}

TEST(TestRuntime, PreferencesSurviveARestartOnTheSameDataDirectory) {
    const auto directory = std::filesystem::temp_directory_path() / "tarnwick-runtime-restart";
    // The directory has a fixed name, so leftovers of an interrupted run are removed first; an old
    // file could otherwise supply the expected value.
    std::filesystem::remove_all(directory);
    {
        TestRuntime first({.dataDirectory = directory});
        first.runtime().preferences().SetInt("levelIndex", 7);
        EXPECT_TRUE(first.runtime().preferences().Save());
    }
    {
        TestRuntime second({.dataDirectory = directory});
        // The fallback is 0, so a 7 can only come from what the first runtime saved.
        EXPECT_EQ(second.runtime().preferences().GetInt("levelIndex", 0), 7);
    }
    std::filesystem::remove_all(directory);
}

namespace {
// The whole screen as one surface: every pointer hits this object, which records what reaches it.
class WholeScreen : public TestSupport::WholeScreenRaycaster,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& eventData) override {
        presses.emplace_back(eventData.pointerId, eventData.position, scene().time().frameCount());
    }
    void OnPointerUp(const PointerEventData& eventData) override {
        releases.emplace_back(eventData.pointerId, eventData.position, scene().time().frameCount());
    }
    std::vector<std::tuple<std::int32_t, glm::vec2, std::int64_t>> presses, releases;
};
} // namespace

TEST(TestRuntime, InjectedPointersArriveInTheNextFramesInputPhase) {
    TestRuntime runtime;
    auto& surface = runtime.scene().CreateGameObject("Surface").AddComponent<WholeScreen>();
    // Uses up frame 1, so the press queued next arrives in frame 2 and the release in frame 3.
    runtime.Step();
    runtime.PointerDown(3, {100.0f, 2300.0f});
    EXPECT_TRUE(surface.presses.empty()) << "queued, not delivered at once";
    runtime.Step();
    // Move and release are queued together and handled in one step. The release must report its
    // own position, not that of the move before it.
    runtime.PointerMove(3, {120.0f, 2200.0f});
    runtime.PointerUp(3, {140.0f, 2100.0f});
    runtime.Step();
    using Event = std::tuple<std::int32_t, glm::vec2, std::int64_t>;
    EXPECT_EQ(surface.presses, (std::vector<Event>{{3, {100.0f, 2300.0f}, 2}}));
    EXPECT_EQ(surface.releases, (std::vector<Event>{{3, {140.0f, 2100.0f}, 3}}));
}

namespace {
// The lines the log kept in memory because it had no file.
std::vector<std::string> MemoryLines(Scene& scene) {
    for (const auto& sink : scene.log().logger().sinks()) {
        // Finds the in-memory sink by its type, since the logger may hold others beside it.
        if (auto ring = std::dynamic_pointer_cast<spdlog::sinks::ringbuffer_sink_mt>(sink)) {
            return ring->last_formatted();
        }
    }
    // With no such sink the result is empty, so a search in it fails the test without touching a
    // null pointer.
    return {};
}

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}
} // namespace

// Starts a runtime on `directory`, whose log file cannot be opened, and checks that it runs, logs to
// memory and keeps preferences.
void ExpectStartsWithoutItsLogFile(const std::filesystem::path& directory) {
    TestRuntime runtime({.dataDirectory = directory});
    runtime.Step();
    EXPECT_TRUE(Contains(MemoryLines(runtime.scene()), "logging to standard error and memory")) << directory;
    runtime.runtime().preferences().SetInt("levelIndex", 3);
    EXPECT_EQ(runtime.runtime().preferences().GetInt("levelIndex", 0), 3);
}

// A log file that cannot be opened once stopped the game before the preference store could fall
// back to memory.
TEST(TestRuntime, StartsWhenTheLogFileNameIsTaken) {
    const TestSupport::TempDirectory data; // a directory in the log's place fails even for root
    std::filesystem::create_directory(data.path() / "untitled.log");
    ExpectStartsWithoutItsLogFile(data.path());
}

TEST(TestRuntime, StartsOnAReadOnlyDataDirectory) {
    const TestSupport::TempDirectory data;
    // Made while the directory still accepts new entries; after the next statement it could not be
    // added.
    std::filesystem::create_directory(data.path() / "persistent");
    std::filesystem::permissions(data.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permission bits do not bind root, so the test asks whether writing is really refused. This
    // must happen before the permissions are restored below.
    const bool readOnly = ::access(data.path().c_str(), W_OK) != 0;
    if (readOnly) {
        ExpectStartsWithoutItsLogFile(data.path());
    }
    // Restored before the temporary directory goes out of scope, because removing entries needs
    // write permission on their directory. It also comes before the skip, which returns from the
    // test at once.
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);
    if (!readOnly) {
        GTEST_SKIP() << "running as root: a read-only directory still takes writes";
    }
}

// The log once grew without end, start after start.
TEST(LogSinks, TheLogFileRotatesThroughABoundedNumberOfFiles) {
    const TestSupport::TempDirectory data;
    const auto file = data.path() / "game.log";
    {
        // Three files of 4096 bytes hold 12,288 bytes at most. A thousand messages of at least 32
        // characters exceed 32,000, so the sinks must rotate and also discard old files.
        LogSinks sinks = MakeLogSinks(file, false, {.maxBytes = 4096, .files = 3});
        ASSERT_FALSE(sinks.warning);
        spdlog::logger logger("rotation", sinks.sinks.begin(), sinks.sinks.end());
        for (int line = 0; line < 1000; ++line) {
            logger.info("line {} of a long run of the game", line);
        }
        // Buffered lines have to reach the disk before the sizes and the last line are checked.
        logger.flush();
    }
    for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
        ASSERT_TRUE(std::filesystem::exists(data.path() / name)) << name;
        EXPECT_LE(std::filesystem::file_size(data.path() / name), 4096u) << name;
    }
    // Counts every entry in the directory, so a fourth log file under any name would fail here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 3);
    std::ifstream current(file);
    std::string last;
    for (std::string line; std::getline(current, line);) {
        // After the loop this holds the newest line of game.log; older lines have moved to the
        // numbered files.
        last = line;
    }
    EXPECT_NE(last.find("line 999 "), std::string::npos) << "the current file keeps the name";
}
