// Recording a run's input and frame times through a host, and replaying them through the runtime.
#include "Engine/Input/EventHandlers.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/InputRecording.h"
#include "Engine/Runtime/RecordingHost.h"
#include "Engine/Runtime/Runtime.h"
#include "Tests/Support/TempDirectory.h"
#include "Tests/Support/WholeScreenRaycaster.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

using namespace Engine;

namespace {

// A window's host as a script: each frame's events and frame time, and a window of its own size.
class ScriptedHost final : public Host {
public:
    explicit ScriptedHost(std::vector<RecordedFrame> script) : script_(std::move(script)) {}

    bool hasWindow() const override { return false; }
    void PollEvents(std::vector<PlatformEvent>& events) override {
        // Reads the current entry without moving on, so a frame's PollEvents must come before its
        // BeginFrame. Past the end of the script, at() throws instead of reading out of bounds.
        const auto& frame = script_.at(next_).events;
        events.insert(events.end(), frame.begin(), frame.end());
    }
    double BeginFrame() override {
        elapsed_ += script_.at(next_).deltaTime;
        // Hands out this frame's time and moves to the next entry, which the next PollEvents then
        // reads.
        return script_.at(next_++).deltaTime;
    }
    // The extra quarter second keeps this clock apart from the plain sum of frame times, so a
    // replay that added up frame times instead of using the recorded clock would be noticed.
    double realtimeSinceStartup() const override { return elapsed_ + 0.25; }
    void WaitForNextFrame(std::int32_t) override {}
    void SwapBuffers() override {}
    PixelSize windowSize() const override { return {540, 1200}; }
    // Twice the window size in both directions, so pointer positions given in window coordinates
    // must be scaled before they match the output.
    PixelSize drawableSize() const override { return {1080, 2400}; }
    bool fullScreen() const override { return false; }
    void SetFullScreen(bool) override {}
    RefreshRate displayRefreshRate() const override { return {60000, 1001}; }

private:
    std::vector<RecordedFrame> script_;
    std::size_t next_ = 0;
    double elapsed_ = 0.0;
};

// The whole screen as one surface: every press and release that reaches it, with its frame.
class WholeScreen : public TestSupport::WholeScreenRaycaster,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
public:
    using Event = std::tuple<std::int32_t, glm::vec2, std::int64_t>;
    void OnPointerDown(const PointerEventData& data) override {
        presses.emplace_back(data.pointerId, data.position, scene().time().frameCount());
    }
    void OnPointerUp(const PointerEventData& data) override {
        releases.emplace_back(data.pointerId, data.position, scene().time().frameCount());
    }
    std::vector<Event> presses, releases;
};

// Builds the recording's text: the header line, then one line per frame, numbered from 1 as the
// parser expects. Comparing two such texts covers the events too, without comparing them one by
// one.
std::string Lines(const InputRecording& recording) {
    std::string text = InputRecordingHeaderLine(recording) + "\n";
    for (std::size_t i = 0; i < recording.frames.size(); ++i) {
        text += RecordedFrameLine(static_cast<std::int64_t>(i) + 1, recording.frames[i]) + "\n";
    }
    return text;
}

RuntimeOptions Headless(const std::filesystem::path& data) {
    RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = data;
    options.logToConsole = false;
    return options;
}

} // namespace

TEST(InputRecording, EveryKindOfEventAndTheHeaderReadBackAsWritten) {
    InputRecording recording;
    // Above 2,147,483,647, the largest signed 32-bit value, so a seed read back through a signed
    // int would not match.
    recording.seed = 4'000'000'000u;
    recording.fixedDeltaTime = 0.1f;
    recording.windowSize = {540, 1200};
    recording.drawableSize = {1080, 2400};
    recording.fullScreen = true;
    recording.refreshRate = {60000, 1001};
    // This text is JSON itself, quotes included, and has to come back character for character.
    recording.app = R"({"arguments":["--autoplay","--ab","ControlScheme=AnywhereV2"]})";
    // Each frame lists its events, its frame time and its realtime, in that order. The middle one
    // has no events, so an empty frame is covered as well.
    recording.frames = {
        {{WindowPointerEvent{PointerPhase::Down, kMouseLeftPointerId, {0.1f, 1199.5f}},
          WindowPointerEvent{PointerPhase::Move, 2, {-3.0f, 7.25f}},
          WindowPointerEvent{PointerPhase::Up, 2, {1, 2}}, KeyEvent{Key::R, true, false},
          KeyEvent{Key::Other, false, true}},
         0.0,
         0.3},
        {{}, 1.0 / 3.0, 0.6},
        {{WindowChangedEvent{{720, 1280}, false}, QuitEvent{}}, 0.016, 0.7},
    };
    const std::string text = Lines(recording);
    const InputRecording read = ParseInputRecording(text, "run.jsonl");
    EXPECT_EQ(read.seed, recording.seed);
    EXPECT_EQ(read.fixedDeltaTime, recording.fixedDeltaTime);
    EXPECT_EQ(read.windowSize, recording.windowSize);
    EXPECT_EQ(read.drawableSize, recording.drawableSize);
    EXPECT_TRUE(read.fullScreen);
    EXPECT_EQ(read.refreshRate, recording.refreshRate);
    EXPECT_EQ(read.app, recording.app);
    ASSERT_EQ(read.frames.size(), 3u);
    // One third has no finite decimal form, so this holds only if the text carries enough digits
    // to restore the same double.
    EXPECT_EQ(read.frames[1].deltaTime, 1.0 / 3.0) << "frame times come back to the bit";
    EXPECT_EQ(Lines(read), text) << "and so does everything else";

    // Without a fixed frame time the field must read back as absent, not as zero.
    recording.fixedDeltaTime.reset();
    EXPECT_FALSE(ParseInputRecording(Lines(recording), "window.jsonl").fixedDeltaTime) << "a window's run";
}

TEST(InputRecording, AProblemIsReportedWithTheFileAndLine) {
    InputRecording valid;
    valid.frames.resize(2);
    const std::string header = InputRecordingHeaderLine(valid);
    const std::string frame1 = RecordedFrameLine(1, {});
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "f:1: empty"},
        {"\n" + header, "f:1: the first line must be the recording's header"},
        {R"({"frame":1,"dt":0.1,"realtime":0})", "f:1: not an input recording"},
        {R"({"input_recording":2})", "f:1: input recording version 2 is not known"},
        {header.substr(0, header.find(",\"window\"")) + "}", "f:1: \"window\" is missing"},
        {header + "\n" + frame1 + "\n{\"frame\":1", "f:3: not JSON"},
        {header + "\n" + frame1 + "\n" + RecordedFrameLine(3, {}), "f:3: frame 2 expected here, not 3"},
        {header + "\n" + R"({"frame":1,"dt":-0.01,"realtime":0})", "f:2: \"dt\" must be a number from 0"},
        {header + "\n" +
             R"({"frame":1,"dt":0.1,"realtime":0,"events":[{"pointer":"drag","id":0,"x":0,"y":0}]})",
         "f:2: \"pointer\" must be \"down\", \"move\" or \"up\""},
        {header + "\n" + R"({"frame":1,"dt":0.1,"realtime":0,"events":[{"pointer":"up","id":0,"x":0}]})",
         "f:2: \"y\" is missing"},
        {header + "\n" + R"({"frame":1,"dt":0.1,"realtime":0,"events":[{"touch":1}]})",
         "f:2: an event must be a pointer, key, window or quit event"},
    };
    for (const auto& c : cases) {
        try {
            ParseInputRecording(c.text, "f");
            // Reached only when the parser accepts the text. It records a failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << "\nexpected: " << c.message;
        }
    }
    // A file that cannot be read raises the same exception type as one that cannot be parsed.
    EXPECT_THROW(ReadInputRecording("/nonexistent/run.jsonl"), std::runtime_error);
}

// The first half drives a RecordingHost by hand, with the two calls a frame needs, and leaves a
// file behind. The second half gives that file to a headless Runtime and checks that frame times,
// clock, pointers and the quit come out as scripted.
TEST(InputRecording, AWindowsRunRecordedThroughItsHostReplaysFrameByFrame) {
    const TestSupport::TempDirectory root("tarnwick-replay");
    const std::filesystem::path file = root.path() / "run.jsonl";
    // Uneven frame times, a press and a release in window coordinates, a quit in frame 5 of 6.
    const std::vector<RecordedFrame> script{
        {{}, 0.0, 0.0},
        {{WindowPointerEvent{PointerPhase::Down, kMouseLeftPointerId, {270.0f, 300.0f}}}, 0.05, 0.0},
        {{WindowPointerEvent{PointerPhase::Up, kMouseLeftPointerId, {135.0f, 900.0f}}}, 0.021, 0.0},
        {{}, 0.3, 0.0},
        {{QuitEvent{}}, 0.017, 0.0},
        {{}, 0.016, 0.0},
    };
    {
        InputRecording header;
        header.seed = 77;
        // The header passed in carries only the seed; the window size and refresh rate checked
        // below come from the wrapped host. The enclosing block destroys the recorder before the
        // file is read.
        RecordingHost host(std::make_unique<ScriptedHost>(script), file, header);
        // Never cleared between frames, so it still holds earlier events when the next poll
        // appends to it. The single press and release expected below require that each frame
        // records only what its own poll added.
        std::vector<PlatformEvent> events;
        for (std::size_t frame = 0; frame < script.size(); ++frame) {
            host.PollEvents(events);
            host.BeginFrame();
        }
    }
    auto recording = std::make_shared<const InputRecording>(ReadInputRecording(file));
    EXPECT_EQ(recording->seed, 77u);
    EXPECT_EQ(recording->windowSize, (PixelSize{540, 1200}));
    EXPECT_EQ(recording->refreshRate, (RefreshRate{60000, 1001}));
    ASSERT_EQ(recording->frames.size(), script.size());
    // The fourth frame's clock is 0 + 0.05 + 0.021 + 0.3 = 0.371, plus the scripted host's offset
    // of 0.25.
    EXPECT_DOUBLE_EQ(recording->frames[3].realtime, 0.25 + 0.371) << "the clock after the frame began";

    const TestSupport::TempDirectory data("tarnwick-replay");
    RuntimeOptions options = Headless(data.path());
    options.seed = 1; // the recording's wins
    options.replay = recording;
    Runtime runtime(options);
    // The surface must exist before Run, which plays the whole recording in one call.
    auto& surface = runtime.scene().CreateGameObject("Surface").AddComponent<WholeScreen>();
    std::vector<float> frameTimes;
    std::vector<double> clock;
    // Samples once per frame in the render phase, so the number of entries also shows which frames
    // got that far.
    runtime.scene().AddFrameHook(FramePhase::Render, [&] {
        frameTimes.push_back(runtime.scene().time().unscaledDeltaTime());
        clock.push_back(runtime.scene().time().realtimeSinceStartup());
    });
    EXPECT_EQ(runtime.Run(), 0);
    EXPECT_EQ(runtime.options().seed, 77u);
    // The frame that holds the quit still runs to its end, which is why its 0.017 is in the list
    // below, while the sixth scripted frame is not started.
    EXPECT_EQ(runtime.framesRun(), 5) << "the recorded quit ends it";
    EXPECT_EQ(frameTimes, (std::vector<float>{0.0f, 0.05f, 0.021f, 0.3f, 0.017f}));
    // The fifth frame adds 0.017 to the earlier 0.371, giving 0.388 before the offset.
    EXPECT_DOUBLE_EQ(clock[4], 0.25 + 0.388);
    EXPECT_EQ(runtime.screen().windowSize(), (PixelSize{540, 1200}));
    // The window's half size maps onto the phone's output: doubled, and y up from the bottom.
    using Event = WholeScreen::Event;
    // The press at (270, 300) in a 540 x 1200 window becomes x = 270 * 2 = 540 and y = (1200 -
    // 300) * 2 = 1800. The release at (135, 900) becomes 270 and (1200 - 900) * 2 = 600 in the
    // same way. The last number is the frame, counted from 1.
    EXPECT_EQ(surface.presses, (std::vector<Event>{{kMouseLeftPointerId, {540.0f, 1800.0f}, 2}}));
    EXPECT_EQ(surface.releases, (std::vector<Event>{{kMouseLeftPointerId, {270.0f, 600.0f}, 3}}));
}

TEST(InputRecording, AHeadlessRunRecordsItsFixedFrameTimeAndReplaysOnItsSeed) {
    const TestSupport::TempDirectory root("tarnwick-replay");
    const std::filesystem::path file = root.path() / "run.jsonl";
    float drawn = 0.0f;
    {
        // The two runs get separate data directories, so nothing stored by the first can influence
        // the second.
        RuntimeOptions options = Headless(root.path() / "recorded");
        options.deltaTime = 0.025;
        options.frames = 4;
        options.recordInput = file;
        Runtime runtime(options);
        ASSERT_TRUE(runtime.options().seed) << "a seed is drawn when none is given";
        runtime.Run();
        // Taken after the four frames, so the replay matches only if it starts from the same seed
        // and has drawn equally many numbers by then.
        drawn = runtime.scene().random().value();
    }
    auto recording = std::make_shared<const InputRecording>(ReadInputRecording(file));
    EXPECT_EQ(recording->fixedDeltaTime, 0.025);
    EXPECT_EQ(recording->windowSize, (PixelSize{1080, 2400})) << "the device's screen";
    ASSERT_EQ(recording->frames.size(), 4u);
    EXPECT_EQ(recording->frames.back().deltaTime, 0.025);

    RuntimeOptions options = Headless(root.path() / "replayed");
    // Neither a frame time nor a frame count is set here, so the four frames of 0.025, 0.1 in
    // total, have to come from the recording.
    options.replay = recording;
    Runtime replay(options);
    replay.Run();
    EXPECT_EQ(replay.framesRun(), 4) << "no longer than the recording";
    EXPECT_NEAR(replay.scene().time().time(), 0.1, 1e-6);
    EXPECT_EQ(replay.scene().random().value(), drawn) << "the recorded seed";
}
