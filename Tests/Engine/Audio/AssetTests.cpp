/*
 * Loads audio through the resource system as a game would. A fixture builds a fresh content folder
 * for the running test, installs it on the loopback scene and registers the audio asset types, so
 * the tests can ask for clips and templates by path without an extension. They cover a template
 * whose source starts by itself, asynchronous loads that succeed, find nothing or fail, and a clip
 * whose samples must match a direct decode.
 */
#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Audio/AudioAssets.h"
#include "Engine/Audio/AudioDecoder.h"
#include "LoopbackScene.h"
#include "WavWriter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Engine::AudioClip;
using Engine::Resources;

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A content folder of its own: a tone, the Ogg fixture, a broken clip and a template that plays the tone.
class AudioContent : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::path(TARNWICK_BINARY_DIR) / "test-output" / "audio-content" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Leftovers of an earlier run must go first: copy_file below has no overwrite option and
        // throws when its target already exists.
        std::filesystem::remove_all(root);
        WavWriter wav;
        wav.frequency = LoopbackScene::kRate;
        const auto bytes = wav.Write(WavWriter::Int16Data(Signals::Sine(440, 0.5, LoopbackScene::kRate)));
        WriteFile(root / "Sounds/Tone.wav", std::string(bytes.begin(), bytes.end()));
        std::filesystem::copy_file(TARNWICK_SOURCE_DIR "/Tests/Engine/Audio/Fixtures/tone_440_660_stereo.ogg",
                                   root / "Sounds/Stereo.ogg");
        // The RIFF and WAVE tags are in place but only four more bytes follow, so the resource is
        // found and then fails for want of format and data chunks.
        WriteFile(root / "Sounds/Broken.wav", "RIFF....WAVEjunk");
        WriteFile(root / "Templates/Jet.json", R"({"components": [{"type": "AudioSource", "fields":
            {"clip": "Sounds/Tone", "volume": 0.5, "loop": true}}]})");
        resources = &Resources::Install(audio.scene, root);
        Engine::RegisterAudioAssets(*resources);
        Engine::RegisterAudioAssets(*resources); // harmless twice
    }

    std::filesystem::path root;
    LoopbackScene audio;
    Resources* resources = nullptr;
};

// Gives up after ten seconds, so a load that never completes fails the test instead of hanging it.
// The last isDone call decides the result, so a request that completes just at the deadline still
// counts.
bool PollUntilDone(const Engine::AssetRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

} // namespace

TEST_F(AudioContent, TemplateSourcePlaysItsClipOnAwake) {
    const auto jet = resources->Load<Engine::Template>("Templates/Jet");
    ASSERT_NE(jet, nullptr);
    auto* source = audio.scene.Instantiate(*jet).GetComponent<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "Sounds/Tone");
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    const auto mix = audio.Render(0.8); // past the clip's end: it loops
    EXPECT_NEAR(Signals::Peak(std::span<const float>(mix).subspan(480)), 0.5, 0.01);
    // The tone lasts 0.5 s and 0.8 s have been rendered, so a source that did not loop would have
    // stopped by now.
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioContent, ClipsLoadAsynchronouslyByResourcePath) {
    auto stereo = resources->LoadAsync<AudioClip>("Sounds/Stereo");
    auto missing = resources->LoadAsync<AudioClip>("Sounds/Nothing");
    auto broken = resources->LoadAsync<AudioClip>("Sounds/Broken");
    ASSERT_TRUE(PollUntilDone(stereo));
    ASSERT_TRUE(PollUntilDone(missing));
    ASSERT_TRUE(PollUntilDone(broken));
    ASSERT_NE(stereo.asset(), nullptr);
    EXPECT_EQ(stereo.asset()->channels(), 2);
    EXPECT_EQ(stereo.asset()->name(), "Sounds/Stereo");
    EXPECT_EQ(missing.asset(), nullptr);
    // A path with no file completes with a null asset and no error, whereas a file that exists but
    // cannot be decoded reports failure and names itself in the message.
    EXPECT_FALSE(missing.failed());
    ASSERT_TRUE(broken.failed());
    EXPECT_NE(std::string(broken.error()->what()).find("Broken.wav"), std::string::npos)
        << broken.error()->what();
}

// A 16-bit WAV clip plays from its mapped file: the same samples the decoder makes.
TEST_F(AudioContent, SixteenBitWavClipsHoldTheFilesOwnSamples) {
    const std::shared_ptr<const AudioClip> tone = resources->Load<AudioClip>("Sounds/Tone");
    ASSERT_NE(tone, nullptr);
    // The reference comes straight from the decoder on the same file, so a wrong offset or length
    // in the loaded clip would show up as a difference.
    const auto decoded = Engine::DecodeAudioFile(root / "Sounds/Tone.wav");
    EXPECT_EQ(std::vector<std::int16_t>(tone->data().begin(), tone->data().end()), decoded.samples);
    EXPECT_EQ(tone->frequency(), decoded.frequency);
}
