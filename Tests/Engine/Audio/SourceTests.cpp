/*
 * Tests audio sources by what is heard: each rendering test builds a loopback scene, sets up a
 * source, renders a stretch and measures the samples or reads back the source's time and playing
 * state. Sine clips serve for level and frequency, since their peak, RMS and zero crossings are
 * known. The ramp clip serves for position, since a sample's value tells where in the clip it came
 * from. Rendering is what moves playback on, so the order of Play, SetTime and Render calls sets
 * the timeline.
 */
#include "Engine/Audio/AudioListener.h"
#include "LoopbackScene.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <span>

using Signals::Peak;
using Signals::Rms;

namespace {

// The mix starts a few samples late and may ramp in; measurements skip the first 10 ms.
std::span<const float> Settled(const std::vector<float>& samples,
                               std::size_t skip = LoopbackScene::kRate / 100) {
    // The skip is counted in floats, 480 by default, which is 10 ms in mono but half that in
    // stereo. The vector must hold at least that many and must outlive the span, which just points
    // into it.
    return std::span<const float>(samples).subspan(skip);
}

// Every sample encodes its own position: -30000 at 0 s rising to +30000 at 1 s.
std::shared_ptr<Engine::AudioClip> RampClip() {
    std::vector<std::int16_t> samples(LoopbackScene::kRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Sample 24000, half a second in, is 0, and one step is 1.25 before the cast drops the
        // fraction.
        samples[i] =
            static_cast<std::int16_t>(-30000 + 60000 * static_cast<double>(i) / LoopbackScene::kRate);
    }
    return Engine::AudioClip::FromSamples("ramp", std::move(samples), 1, LoopbackScene::kRate);
}

float RampAt(double seconds) {
    // The ramp's formula again, divided by 32768 to turn 16-bit values into rendered floats: 0.5 s
    // gives 0, and 0.6 s gives 6000 / 32768, about 0.183.
    return static_cast<float>((-30000 + 60000 * seconds) / 32768.0);
}

} // namespace

TEST(AudioSourceLevel, LinearVolumeScalesTheRenderedLevel) {
    for (float volume : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(volume);
        LoopbackScene audio;
        auto& source = audio.AddSource(LoopbackScene::SineClip(440, 1.0));
        source.SetVolume(volume);
        source.Play();
        const auto mix = audio.Render(0.25);
        EXPECT_NEAR(Peak(Settled(mix)), volume, 0.01);
        // A sine's RMS is its peak divided by the square root of two, so volume 1.0 gives about
        // 0.707.
        EXPECT_NEAR(Rms(Settled(mix)), volume / std::sqrt(2.0), 0.005);
    }
}

TEST(AudioSourceLevel, PitchScalesTheRenderedFrequency) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        LoopbackScene audio;
        auto& source = audio.AddSource(LoopbackScene::SineClip(440, 1.0));
        source.SetPitch(pitch);
        source.Play();
        const auto mix = audio.Render(0.2);
        // 0.2 s less the skipped 10 ms leaves 9120 samples, where one crossing more or less shifts
        // the result by about 2.6 Hz. The 2% tolerance covers that even at 220 Hz, where it is 4.4
        // Hz.
        EXPECT_NEAR(Signals::ZeroCrossingHertz(Settled(mix), LoopbackScene::kRate), 440.0 * pitch,
                    440.0 * pitch * 0.02);
    }
}

TEST(AudioSourcePlayback, LoopingPlaysPastTheEndAndOneShotPlaybackStops) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        LoopbackScene audio;
        // 0.1 s holds 44 whole periods of 440 Hz, so the loop joins without a jump.
        auto& source = audio.AddSource(LoopbackScene::SineClip(440, 0.1));
        source.SetLoop(loop);
        source.Play();
        const auto mix = audio.Render(0.35);
        // The last 50 ms lie well past the clip's end at 0.1 s, so they hold either the loop or
        // silence.
        const auto tail = std::span<const float>(mix).last(LoopbackScene::kRate / 20);
        EXPECT_EQ(source.isPlaying(), loop);
        if (loop) {
            EXPECT_GT(Rms(tail), 0.6);
            EXPECT_NEAR(source.time(), 0.05f, 0.002f); // 0.35 s into a 0.1 s loop
        } else {
            EXPECT_LT(Peak(tail), 1e-4);
            EXPECT_EQ(source.time(), 0.0f);
        }
    }
}

TEST(AudioSourcePlayback, SetTimeMovesWhereRenderingContinues) {
    // SetTime is tried both on a source that is already sounding and on one that has yet to start,
    // where Play must pick up the stored position.
    for (bool whilePlaying : {true, false}) {
        SCOPED_TRACE(whilePlaying);
        LoopbackScene audio;
        auto& source = audio.AddSource(RampClip());
        if (whilePlaying) {
            source.Play();
            audio.Render(0.1);
            EXPECT_NEAR(source.time(), 0.1f, 0.001f);
        }
        source.SetTime(0.5f);
        EXPECT_FLOAT_EQ(source.time(), 0.5f);
        if (!whilePlaying) {
            source.Play();
        }
        const auto mix = audio.Render(0.1);
        // A start in mid-clip fades in over 2048 frames to avoid a click; compare after it.
        for (std::size_t frame : {2100u, 3600u, 4700u}) {
            // The ramp rises by about 0.00004 per frame, so 0.002 allows an offset of some 50
            // frames, about 1 ms.
            EXPECT_NEAR(mix[frame], RampAt(0.5 + static_cast<double>(frame) / LoopbackScene::kRate), 0.002)
                << "frame " << frame;
        }
        EXPECT_NEAR(source.time(), 0.6f, 0.001f);
    }
}

TEST(AudioSourcePlayback, SetTimeIsClampedToTheClip) {
    LoopbackScene audio;
    auto& source = audio.AddSource(RampClip());
    source.SetTime(5.0f);
    // A time past the end lands just inside the clip, not on its length of 1.0 s.
    EXPECT_LT(source.time(), 1.0f);
    EXPECT_GT(source.time(), 0.999f);
    source.SetTime(-1.0f);
    EXPECT_EQ(source.time(), 0.0f);
}

TEST(AudioSourcePlayback, OneShotsOverlapAndEndOnTheirOwn) {
    LoopbackScene audio;
    auto& source = audio.AddSource(nullptr);
    source.SetVolume(0.5f);
    const auto clip = LoopbackScene::SineClip(440, 0.2);
    // The source's volume multiplies the shot's own: 0.5 * 0.5 is 0.25.
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(clip, 0.5f);
    const auto during = audio.Render(0.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(Peak(Settled(during)), 0.5, 0.01); // two in-phase copies at 0.25 each
    // Brings the total to 0.25 s, past the end of both 0.2 s shots.
    audio.Render(0.15);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Peak(audio.Render(0.05)), 1e-4);
}

TEST(AudioSourcePlayback, ABurstOfOneShotsKeepsTheNewestSixteen) {
    LoopbackScene audio;
    auto& source = audio.AddSource(nullptr);
    const auto clip = LoopbackScene::SineClip(440, 0.2);
    // Nothing is rendered between the shots, so they start together and their peaks add up. The
    // peak thus counts the voices: sixteen give 0.8, where all twenty would give 1.0.
    for (int shot = 0; shot < 20; ++shot) {
        source.PlayOneShot(clip, 0.05f);
    }
    EXPECT_NEAR(Peak(Settled(audio.Render(0.1))), 16 * 0.05, 0.01);
}

TEST(AudioSourcePlayback, StopAndAClipChangeSilenceTheSource) {
    LoopbackScene audio;
    auto& source = audio.AddSource(LoopbackScene::SineClip(440, 1.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(LoopbackScene::SineClip(660, 1.0));
    audio.Render(0.05);
    // One Stop must end both the looping clip and the one-shot playing over it.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Peak(Settled(audio.Render(0.05))), 1e-4);

    source.Play();
    audio.Render(0.05);
    // Changing the clip stops playback, so Play is needed again. The new pitch then shows that the
    // old 440 Hz clip is no longer heard.
    source.SetClip(LoopbackScene::SineClip(880, 1.0));
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_NEAR(Signals::ZeroCrossingHertz(Settled(audio.Render(0.1)), LoopbackScene::kRate), 880.0, 18.0);
}

TEST(AudioSourcePlayback, PauseHoldsThePosition) {
    LoopbackScene audio;
    auto& source = audio.AddSource(RampClip());
    source.Play();
    audio.Render(0.2);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Rendering goes on while the source is paused; if its position moved too, it would read 0.4 s
    // below.
    audio.Render(0.2);
    EXPECT_NEAR(source.time(), 0.2f, 0.001f);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    audio.Render(0.1);
    EXPECT_NEAR(source.time(), 0.3f, 0.001f);
}

TEST(AudioSourcePlayback, PlayOnAwakeStartsWhenTheObjectActivates) {
    LoopbackScene audio;
    auto& object = audio.scene.CreateGameObject("Jet");
    // Deactivated before the source is added, so the clip can be set before the object becomes
    // active. Play-on-awake is not switched on here: the test relies on it being the default.
    object.SetActive(false);
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.SetClip(LoopbackScene::SineClip(440, 1.0));
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());

    source.SetPlayOnAwake(false);
    object.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourcePlayback, WithoutAnOutputNothingPlays) {
    // A bare scene without an audio output service: the calls below must be harmless and leave the
    // source stopped at time 0.
    Engine::Scene scene;
    auto& source = scene.CreateGameObject("Mute").AddComponent<Engine::AudioSource>();
    source.SetClip(LoopbackScene::SineClip(440, 1.0));
    source.Play();
    source.PlayOneShot(LoopbackScene::SineClip(440, 1.0));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST(AudioSourceSpace, TwoDimensionalStereoClipKeepsItsChannels) {
    LoopbackScene audio(Engine::AudioSpeakers::Stereo);
    std::vector<std::int16_t> leftOnly;
    for (std::int16_t sample : Signals::Sine(440, 0.5, LoopbackScene::kRate, 0.5)) {
        // Stereo clips interleave left and right, so each sine sample is followed by a zero for
        // the right channel.
        leftOnly.insert(leftOnly.end(), {sample, 0});
    }
    audio.AddSource(Engine::AudioClip::FromSamples("left", std::move(leftOnly), 2, LoopbackScene::kRate))
        .Play();
    const auto mix = audio.Render(0.1);
    std::vector<float> left;
    std::vector<float> right;
    // Starts 480 stereo frames in, past the first 10 ms. The index has to stay even, or left and
    // right would swap.
    for (std::size_t i = 2 * 480; i + 1 < mix.size(); i += 2) {
        left.push_back(mix[i]);
        right.push_back(mix[i + 1]);
    }
    EXPECT_NEAR(Peak(left), 0.5, 0.01);
    EXPECT_LT(Peak(right), 1e-4);
}

// The listener is placed before any positional voice exists (the output sends it to OpenAL only
// once one does): a listener turned to face -z hears a source at +x on its left.
TEST(AudioSourceSpace, PositionalSourceIsHeardOnItsSide) {
    struct Case {
        float x;
        bool turnedAround;
        bool heardOnTheRight;
    };
    for (const Case& c : {Case{5.0f, false, true}, Case{-5.0f, false, false}, Case{5.0f, true, false},
                          Case{-5.0f, true, true}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.turnedAround ? ", facing -z" : ", facing +z"));
        LoopbackScene audio(Engine::AudioSpeakers::Stereo);
        Engine::GameObject& ears = audio.scene.CreateGameObject("Ears");
        if (c.turnedAround) {
            // Half a turn about the y axis swaps the listener's left and right along with front
            // and back.
            ears.transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
        ears.AddComponent<Engine::AudioListener>();
        auto& source = audio.AddSource(LoopbackScene::SineClip(440, 1.0));
        source.transform().SetPosition({c.x, 0.0f, 0.0f});
        // A full blend makes the source positional; the stereo test above leaves the blend at its
        // default.
        source.SetSpatialBlend(1.0f);
        source.Play();
        const auto mix = audio.Render(0.1);
        double left = 0.0;
        double right = 0.0;
        for (std::size_t i = 2 * 480; i + 1 < mix.size(); i += 2) {
            // Summed magnitudes compare the two sides by ratio, so the loss of level over distance
            // does not matter.
            left += std::abs(mix[i]);
            right += std::abs(mix[i + 1]);
        }
        if (c.heardOnTheRight) {
            EXPECT_GT(right, 2.0 * left);
        } else {
            EXPECT_GT(left, 2.0 * right);
        }
    }
}
