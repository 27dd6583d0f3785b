// The manager on real sound files, loaded through the engine's resources (decoded on their worker)
// and rendered through a loopback output.
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Audio/AudioAssets.h"
#include "Engine/Audio/AudioSource.h"
#include "SoundFixture.h"
#include "Tests/Support/TempDirectory.h"
#include "Tools/SoundSynth/WavWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <thread>

using Velkor::HyperCasual::SoundManager;
using namespace SoundTest;

namespace {

// Root mean square of the samples, used as the measure of loudness. An empty span gives 0 instead
// of a division by zero.
double Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A folder of content with Sounds/Tone.wav: 2 s of 441 Hz at amplitude 0.5.
struct ToneContent {
    ToneContent() {
        std::filesystem::create_directories(root / "Sounds");
        std::vector<float> samples(2 * kRate);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 441.0 * i / kRate));
        }
        SoundSynth::WriteWav(root / "Sounds" / "Tone.wav", samples, kRate);
        // The file begins like a WAV file but carries no usable audio, so it exists on disk and
        // still fails to load. The temporary stream closes at the end of the statement, before
        // anything reads the file.
        std::ofstream(root / "Sounds" / "Broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    }
    TestSupport::TempDirectory directory;
    std::filesystem::path root = directory.path();
};

// The list of roots must hold at least one path, as the first is installed unchecked and the rest
// are added behind it. The scene is declared first because output and log are taken from it.
struct FileScene {
    // The manager's default loader: the scene's resources with the given content roots.
    explicit FileScene(const std::vector<std::filesystem::path>& roots)
        : output(scene.AddService(std::make_unique<Engine::AudioOutput>(
              Engine::AudioOutputConfig{.mode = Engine::AudioOutputMode::Loopback,
                                        .sampleRate = kRate,
                                        .speakers = Engine::AudioSpeakers::Mono}))),
          log(scene.log()) {
        auto& resources = Engine::Resources::Install(scene, roots.front());
        for (std::size_t i = 1; i < roots.size(); ++i) {
            resources.AddContentRoot(roots[i]);
        }
        Engine::RegisterAudioAssets(resources);
        manager = &scene.CreateGameObject("SoundManager").AddComponent<SoundManager>();
        manager->assetRootPath = "Sounds";
        manager->ManualStart();
    }
    // Frames of no time until the loads are through (the decoder works on its own thread).
    bool AwaitLoads(const std::vector<std::string>& names) {
        // The manager takes note of a finished load in its update, so each try updates first and
        // asks afterwards. 5000 tries with a sleep of 1 ms allow at least five seconds before the
        // wait gives up with false.
        for (int attempt = 0; attempt < 5000; ++attempt) {
            manager->ManualUpdate(0.0f);
            if (!manager->IsAnyClipLoading(names)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::vector<float> Render(double seconds) {
        return output.Render(static_cast<std::int32_t>(std::lround(seconds * kRate)));
    }

    Engine::Scene scene;
    Engine::AudioOutput& output;
    LogCapture log;
    SoundManager* manager = nullptr;
};

} // namespace

TEST(SoundLoopback, AFadingChannelIsRenderedAtItsDecibelLevel) {
    ToneContent content;
    FileScene audio({content.root});
    audio.manager->PlayBgm("Tone");
    EXPECT_TRUE(audio.manager->IsClipLoading("Tone")) << "the request returns before the file is read";
    ASSERT_TRUE(audio.AwaitLoads({"Tone"}));
    const auto& channel = *audio.manager->bgmChannelList()[0];
    ASSERT_TRUE(channel.Playing());

    // 5 s from 0 dB to -80 dB: 4 dB per 0.25 s frame. Each frame's audio plays at the level the
    // update before it applied; the mixer glides to a new gain over some 25 ms, so the first 50 ms
    // of a frame are left out.
    audio.manager->StopBgm(5.0f);
    // A sine of amplitude 0.5 has a root mean square of about 0.354, the level expected at 0 dB.
    const double full = 0.5 / std::sqrt(2.0);
    // Fifteen frames end at -60 dB. The fade would reach -80 dB in frame 20, where the channel
    // stops and leaves nothing to compare.
    for (int frame = 1; frame <= 15; ++frame) {
        audio.manager->ManualUpdate(0.25f);
        const float level = channel.Volume();
        ASSERT_FLOAT_EQ(level, -4.0f * frame);
        const auto mix = audio.Render(0.25);
        const double rms = Rms(std::span<const float>(mix).subspan(kRate / 20));
        // Dividing by the expected level makes the 1% tolerance relative. At -60 dB that level is
        // about 0.00035, where an absolute tolerance of 0.01 would accept even silence.
        EXPECT_NEAR(rms / (full * SoundManager::FromDecibel(level)), 1.0, 0.01) << "frame " << frame;
    }
}

TEST(SoundLoopback, TheGameSoundsLoadFromTheBuildsSynthesisedContent) {
    FileScene audio({TARNWICK_SOURCE_DIR "/Content", TARNWICK_BINARY_DIR "/GeneratedContent"});
    const std::vector<std::string> names{"HookThrow", "JetPropel", "LevelComplete"};
    audio.manager->Preload(names);
    ASSERT_TRUE(audio.AwaitLoads(names));
    const std::vector<std::string> loadExceptions = audio.log.Messages(Engine::LogType::Exception);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(loadExceptions.empty()) << loadExceptions.front();
    EXPECT_GT(audio.manager->clipCache()->GetClipLength("HookThrow"), 0.0f);

    EXPECT_EQ(audio.manager->PlaySe("HookThrow"), 0);
    EXPECT_GT(Rms(audio.Render(0.1)), 0.01);

    // Channel 0 is still busy with HookThrow, so the unknown name gets channel 1, before its load
    // is known to fail.
    EXPECT_EQ(audio.manager->PlaySe("NoSuchSound"), 1);
    ASSERT_TRUE(audio.AwaitLoads({"NoSuchSound"}));
    audio.manager->ManualUpdate(0.1f);
    EXPECT_EQ(audio.log.Messages(Engine::LogType::Exception),
              std::vector<std::string>{"can't load asset name=NoSuchSound"});
}

TEST(SoundLoopback, ABrokenFileIsLoggedOnceAndAnUnloadedClipLeavesTheResources) {
    ToneContent content;
    FileScene audio({content.root});
    auto& resources = Engine::Resources::Of(audio.scene);
    EXPECT_EQ(audio.manager->PlaySe("Broken"), 0);
    ASSERT_TRUE(audio.AwaitLoads({"Broken"}));
    audio.manager->ManualUpdate(0.1f);
    EXPECT_EQ(audio.log.Messages(Engine::LogType::Exception),
              std::vector<std::string>{"can't load asset name=Broken"});
    EXPECT_FALSE(audio.manager->seChannelList()[0]->source()->isPlaying());

    audio.manager->Preload("Tone");
    ASSERT_TRUE(audio.AwaitLoads({"Tone"}));
    EXPECT_EQ(resources.cachedCount(), 1u);
    // Preload takes no hold on the clip, so UnloadUnused can drop it at once, and giving the asset
    // back empties the cache of the resources too.
    audio.manager->UnloadUnused();
    EXPECT_EQ(resources.cachedCount(), 0u);
}

TEST(SoundLoopback, ATemplateSetsTheManagersFields) {
    ToneContent content;
    std::filesystem::create_directories(content.root / "Templates");
    // The values differ from those the other tests rely on, such as four effect channels and a
    // threshold of -80 dB, so a field that was not applied would show.
    std::ofstream(content.root / "Templates" / "Sound.json") << R"({"components": [{"type": "SoundManager",
        "fields": {"seChannelCount": 2, "assetRootPath": "Sounds", "silenceDb": -60, "clipCacheSize": 8}}]})";
    FileScene audio({content.root});
    auto& resources = Engine::Resources::Of(audio.scene);
    // The registered name must match the type in the JSON, and it is registered before the
    // template is loaded.
    resources.components().Register<SoundManager>("SoundManager");
    const auto sound = resources.Load<Engine::Template>("Templates/Sound");
    ASSERT_NE(sound, nullptr);
    auto& manager = *audio.scene.Instantiate(*sound).GetComponent<SoundManager>();
    // This is a second manager beside the one FileScene started. Its fields come from the template
    // and are set before it starts.
    manager.ManualStart();
    EXPECT_EQ(manager.seChannelList().size(), 2u);
    EXPECT_EQ(manager.SilenceThresholdDb(), -60.0f);
    // With the threshold at -60 dB, a request at -59 dB plays and one at exactly -60 dB is
    // dropped.
    EXPECT_EQ(manager.PlaySe("Tone", -59.0f), 0);
    EXPECT_EQ(manager.PlaySe("Tone", -60.0f), SoundManager::NoChannel);
    EXPECT_EQ(manager.clipCache()->rootPathPrefix(), "Sounds/");
}
