/*
 * Exercises the clip loader, which takes a file or bytes in memory and hands back a request to
 * poll until it holds either a clip or an error message. The tests check that polling does not
 * wait for the read, that failures complete like successes, and that a loaded clip can be heard
 * through a loopback output.
 */
#include "Engine/Audio/AudioClipLoader.h"
#include "LoopbackScene.h"
#include "WavWriter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using Engine::AudioClipLoader;
using Engine::AudioClipRequest;

namespace {

bool PollUntilDone(AudioClipRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Half a second of 440 Hz as a complete WAV file in memory; the amplitude is the peak a test can
// expect back when the clip plays at full volume.
std::vector<std::uint8_t> ToneWav(double amplitude) {
    WavWriter writer;
    writer.frequency = LoopbackScene::kRate;
    return writer.Write(WavWriter::Int16Data(Signals::Sine(440, 0.5, LoopbackScene::kRate, amplitude)));
}

class ClipLoaderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(TARNWICK_BINARY_DIR) / "test-output" / "audio" / test->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(ClipLoaderFiles, DecodingWaitsOnTheWorkerNotOnThePoll) {
    // The worker reads from a pipe that stays empty until the test writes it: however long the
    // read takes, polling answers at once.
    const auto pipe = folder / "tone.wav";
    // Opening a FIFO for reading blocks until a writer opens it, which holds the load back for as
    // long as the test likes. mkfifo fails if the name exists, so it relies on SetUp having
    // emptied the folder.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    AudioClipLoader loader;
    auto request = loader.LoadFile(pipe, "tone");
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_FALSE(request.isDone());
        EXPECT_EQ(request.clip(), nullptr);
    }
    {
        // The inner scope matters: closing the stream at its end gives the reader its end of file,
        // without which the load could not finish.
        std::ofstream writer(pipe, std::ios::binary);
        const auto bytes = ToneWav(0.5);
        writer.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(PollUntilDone(request));
    ASSERT_NE(request.clip(), nullptr);
    EXPECT_FALSE(request.failed());
    EXPECT_EQ(request.clip()->name(), "tone");
    EXPECT_EQ(request.clip()->frequency(), LoopbackScene::kRate);
    EXPECT_FLOAT_EQ(request.clip()->length(), 0.5f);
}

TEST_F(ClipLoaderFiles, FailuresCompleteWithAMessage) {
    const auto missing = folder / "missing.ogg";
    const auto garbage = folder / "garbage.wav";
    std::ofstream(garbage) << "this is not a sound";
    AudioClipLoader loader;
    auto missingRequest = loader.LoadFile(missing);
    auto garbageRequest = loader.LoadFile(garbage);
    // A request that no loader produced must count as done and failed too, so code polling it does
    // not wait forever.
    AudioClipRequest neverStarted;
    for (auto* request : {&missingRequest, &garbageRequest, &neverStarted}) {
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_TRUE(request->failed());
        EXPECT_EQ(request->clip(), nullptr);
    }
    EXPECT_NE(missingRequest.error()->find(missing.string()), std::string::npos) << *missingRequest.error();
    // The .wav extension does not help here; the message comes from looking at the content.
    EXPECT_NE(garbageRequest.error()->find("not a WAV or Ogg Vorbis file"), std::string::npos)
        << *garbageRequest.error();
}

TEST(ClipLoader, LoadedClipPlaysOnTheOutputItWasLoadedFor) {
    LoopbackScene audio;
    AudioClipLoader loader;
    auto request = loader.LoadBytes(ToneWav(0.8), "tone", &audio.output);
    auto ogg = loader.LoadFile(TARNWICK_SOURCE_DIR "/Tests/Engine/Audio/Fixtures/tone_440_660_stereo.ogg");
    ASSERT_TRUE(PollUntilDone(request));
    ASSERT_TRUE(PollUntilDone(ogg));
    ASSERT_NE(ogg.clip(), nullptr);
    EXPECT_EQ(ogg.clip()->channels(), 2);
    ASSERT_NE(request.clip(), nullptr);
    audio.AddSource(request.clip()).Play();
    // Renders 0.1 s of a 0.5 s tone, so the clip cannot run out; the check then skips the first
    // 480 values of the mix.
    const auto mix = audio.Render(0.1);
    EXPECT_NEAR(Signals::Peak(std::span<const float>(mix).subspan(480)), 0.8, 0.01);
}
