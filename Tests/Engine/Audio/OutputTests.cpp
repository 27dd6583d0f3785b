/*
 * Exercises the audio output itself: resetting it, its device, silent and loopback modes, two
 * outputs at once, and opening one through AudioOutputOpening. Loopback tests render the mix and
 * measure its peak. Device and silent outputs cannot be rendered by hand, so their test waits on
 * the wall clock for a sound to end.
 */
#include "Engine/Audio/AudioOutputOpening.h"
#include "LoopbackScene.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Engine::AudioOutputMode;

TEST(AudioOutputReset, StopsEverySourceAndTellsTheListeners) {
    LoopbackScene audio;
    auto& looping = audio.AddSource(LoopbackScene::SineClip(440, 0.5));
    looping.SetLoop(true);
    looping.Play();
    // With no clip of its own this source sounds through one-shots alone, so Reset has to stop
    // both kinds of playback.
    auto& effects = audio.AddSource(nullptr);
    effects.PlayOneShot(LoopbackScene::SineClip(660, 1.0));
    int heard = 0;
    int removedHeard = 0;
    audio.output.AddResetListener([&] { ++heard; });
    // The inner call returns the handle that the outer one removes at once, so this listener must
    // miss the reset below.
    audio.output.RemoveResetListener(audio.output.AddResetListener([&] { ++removedHeard; }));
    audio.Render(0.2);
    // Read before Reset stops the source, to be restored afterwards.
    const float position = looping.time();

    EXPECT_TRUE(audio.output.Reset());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(removedHeard, 0);
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_LT(Signals::Peak(audio.Render(0.05)), 1e-4);

    // The owner brings a loop back where it was; the output still renders at its own rate.
    looping.SetTime(position);
    looping.Play();
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), position, 0.001f);
    EXPECT_EQ(audio.output.sampleRate(), LoopbackScene::kRate);
    // A start in mid-clip may fade in over 2048 frames. These 2400 leave 352 at full level, about
    // three periods of 440 Hz, enough to reach the peak.
    EXPECT_NEAR(Signals::Peak(audio.Render(0.05)), 1.0, 0.01);
}

TEST(AudioOutputModes, SoundsEndInRealTimeWithOrWithoutASoundCard) {
    for (AudioOutputMode mode : {AudioOutputMode::Device, AudioOutputMode::Silent}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Engine::Scene scene;
        Engine::AudioOutputConfig config;
        config.mode = mode;
        auto& output = scene.AddService(std::make_unique<Engine::AudioOutput>(config));
        // Asking for a device gives one, or silence with the reason.
        EXPECT_TRUE(output.mode() == mode ||
                    (output.mode() == AudioOutputMode::Silent && !output.fallbackReason().empty()));
        // Rendering by hand belongs to loopback outputs; in both modes here it must throw.
        EXPECT_THROW(output.Render(16), std::logic_error);

        // A silent clip, so a machine with a card does not beep during the tests.
        auto& source = scene.CreateGameObject("Tick").AddComponent<Engine::AudioSource>();
        // 2400 zero samples at 48000 Hz last 50 ms.
        source.SetClip(Engine::AudioClip::FromSamples("quiet", std::vector<std::int16_t>(2400), 1, 48000));
        source.Play();
        // Bounds the wait: if the sound does not end, the test fails after ten seconds instead of
        // hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.isPlaying() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(source.isPlaying());
        EXPECT_TRUE(output.Reset());
    }
}

TEST(AudioOutputModes, LoopbackOutputsStandSideBySide) {
    LoopbackScene first;
    LoopbackScene second;
    const auto clip = LoopbackScene::SineClip(440, 1.0); // one clip, a buffer on each device
    first.AddSource(clip).Play();
    auto& quiet = second.AddSource(clip);
    // Different volumes tell the outputs apart: mixed-up voices would change the peaks of 1.0 and
    // 0.25.
    quiet.SetVolume(0.25f);
    quiet.Play();
    EXPECT_NEAR(Signals::Peak(first.Render(0.05)), 1.0, 0.01);
    EXPECT_NEAR(Signals::Peak(second.Render(0.05)), 0.25, 0.01);
}

TEST(AudioOutputOpening, GivesTheOutputItsConfigAsksForAndJoinsWhenDropped) {
    Engine::AudioOutputConfig config;
    config.mode = AudioOutputMode::Loopback;
    config.speakers = Engine::AudioSpeakers::Mono;
    config.sampleRate = 22050;
    Engine::AudioOutputOpening opening(config);
    const std::unique_ptr<Engine::AudioOutput> output = opening.Take();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->mode(), AudioOutputMode::Loopback);
    EXPECT_EQ(output->sampleRate(), 22050);
    // In mono a frame is one float, so 64 frames give 64 values.
    EXPECT_EQ(output->Render(64).size(), 64u);

    // One never taken is made and closed all the same (the sanitizers see what it leaves).
    config.mode = AudioOutputMode::Silent;
    // Take is not called on this one; its destructor runs at the end of the test.
    const Engine::AudioOutputOpening dropped(config);
}
