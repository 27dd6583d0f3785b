// A player's windowed game, on the window's real frame times, replays headless frame by frame: the
// recording carries every mouse and key event and each frame's time, and the replay ends with the same
// stored record and events.
#include "Tests/Engine/Platform/XvfbServer.h"
#include "Tests/Support/ExecutableRuns.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace {

using TestSupport::Json;

// The sanitizer's leak check off for the children started meanwhile: the GL driver and the desktop's
// libraries keep allocations to the end of a windowed process, which are not the game's.
class ChildLeakCheckOff {
public:
    ChildLeakCheckOff() {
        if (const char* value = std::getenv("ASAN_OPTIONS")) {
            saved_ = value;
        }
        const std::string options = saved_ ? *saved_ + ":detect_leaks=0" : "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~ChildLeakCheckOff() {
        if (saved_) {
            setenv("ASAN_OPTIONS", saved_->c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }
    ChildLeakCheckOff(const ChildLeakCheckOff&) = delete;
    ChildLeakCheckOff& operator=(const ChildLeakCheckOff&) = delete;

private:
    std::optional<std::string> saved_;
};

void Hold(int x, int y, int releaseX, std::chrono::milliseconds held) {
    EXPECT_TRUE(Engine::Testing::XdotoolMouse("Tarnwick", x, y, true));
    std::this_thread::sleep_for(held);
    // The release comes after a move: a drag, as a player's finger makes.
    EXPECT_TRUE(Engine::Testing::XdotoolMouse("Tarnwick", releaseX, y, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

} // namespace

TEST(WindowReplay, APlayersWindowedGameReplaysHeadlessToTheSameRecordAndEvents) {
    const Engine::Testing::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    const TestSupport::TempDirectory root("tarnwick-window-replay");
    const std::filesystem::path recording = root.path() / "played.jsonl";
    const std::filesystem::path played = root.path() / "played";
    {
        const ChildLeakCheckOff leakCheckOff;
        const pid_t child = TestSupport::SpawnExecutable(
            TARNWICK_EXECUTABLE,
            {"--window", "270x600", "--quiet", "--ab", "ControlScheme=AnywhereV2", "--ab",
             "HorizontalMove=On", "--record-input", recording.string(), "--data-dir", played.string()});
        ASSERT_GT(child, 0);
        // Into the level first: once the layer has stored its first record, and its first frames after.
        for (int wait = 0; wait < 200 && TestSupport::StoredRecordWithoutWallClock(played).is_null(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Two swings towards the ceiling ahead, then Esc quits.
        Hold(135, 150, 170, std::chrono::milliseconds(900));
        Hold(135, 120, 100, std::chrono::milliseconds(700));
        EXPECT_TRUE(Engine::Testing::XdotoolKey("Tarnwick", "Escape"));
        ASSERT_EQ(TestSupport::WaitForExit(child), 0);
    }
    const std::string text = TestSupport::FileBytes(recording);
    ASSERT_NE(text.find("\"fixed_dt\":null"), std::string::npos) << "real frame times";
    EXPECT_NE(text.find("\"pointer\":\"down\""), std::string::npos);
    EXPECT_NE(text.find("\"pointer\":\"move\""), std::string::npos);
    EXPECT_NE(text.find("\"key\":\"Escape\""), std::string::npos);

    const std::filesystem::path replayed = root.path() / "replayed";
    ASSERT_EQ(TestSupport::RunExecutable(TARNWICK_EXECUTABLE, "--replay " + recording.string() +
                                                                  " --quiet --data-dir " + replayed.string())
                  .exitCode,
              0);
    const Json record = TestSupport::StoredRecordWithoutWallClock(played);
    ASSERT_TRUE(record.is_object());
    EXPECT_GT(record["totalPlayTime"].get<double>(), 0.0);
    EXPECT_EQ(TestSupport::StoredRecordWithoutWallClock(replayed), record);
    const auto events = TestSupport::WithoutWallClock(TestSupport::DumpEvents(TARNWICK_EXECUTABLE, played));
    EXPECT_FALSE(TestSupport::Select(events, "analytics", "event", "level_started").empty());
    EXPECT_EQ(TestSupport::WithoutWallClock(TestSupport::DumpEvents(TARNWICK_EXECUTABLE, replayed)), events);
}
