/*
 * Tests one sound channel from request to release: delay, pause, fades, stopping, the natural end
 * and failed clips. A test gets a clip from the cache, hands it to the channel through Play, moves
 * time forward in chosen steps and then compares the channel's level and state with the audio
 * source beneath it. The source can change between updates, but the channel takes notice at its
 * next update, so the order of rendering and updating matters. The clip's reference count shows
 * whether the channel has let go of it.
 */
#include "Engine/Audio/AudioSource.h"
#include "SoundFixture.h"

#include <gtest/gtest.h>

using Velkor::HyperCasual::SoundManager;
using namespace SoundTest;

namespace {

// The level in decibels from which fades in start and at which fades out end. As linear volume it
// is 10^(-80/20) = 0.0001, so small but not zero.
constexpr float kSilence = -80.0f;

// The defaults describe a plain request: 0 dB, once, at once, with no fade and no pause. Each test
// names just the fields that matter to it.
struct Request {
    float baseVolume = 0.0f;
    bool loop = false;
    float delay = 0.0f;
    float fadeDuration = 0.0f;
    bool paused = false;
};

// The manager's first effect channel driven by hand; the manager's own levels are all 0 dB, so the
// channel's modifier is 0.
struct ChannelScene : SoundScene {
    ChannelScene() {
        // Long outlasts the short one-shot tests; tests that might run past 4 s loop it. Short is
        // meant to end within a few updates.
        clips.Add("Long", 4.0);
        clips.Add("Short", 0.3);
    }
    // The cache update of no time lets the cache take in the outcome of the load before the clip
    // is played. Without it a request could still be waiting for its clip, and a failed clip would
    // not yet be known as failed.
    std::shared_ptr<SoundManager::Clip> Loaded(const std::string& name) {
        auto clip = manager.clipCache()->Load(name, false);
        manager.clipCache()->ManualUpdate(0.0f);
        return clip;
    }
    void Play(const std::shared_ptr<SoundManager::Clip>& clip, Request r) {
        channel.RequestPlay(clip, r.baseVolume, 0.0f, r.loop, 1.0f, r.delay, r.fadeDuration, r.paused,
                            kSilence, false);
    }
    Engine::AudioSource& source() const { return *channel.source(); }
    // Refers to a channel owned by the manager in the base class, which is constructed before this
    // member is bound.
    SoundManager::Channel& channel = se(0);
};

} // namespace

TEST(SoundChannel, TheLevelIsAppliedAsLinearVolumeAtOnce) {
    // Each level gets a new scene, and no step is made before the checks: the source must have its
    // volume as soon as the request returns.
    for (float level : {0.0f, -6.0f, -20.0f}) {
        ChannelScene audio;
        audio.Play(audio.Loaded("Long"), {.baseVolume = level});
        EXPECT_TRUE(audio.channel.Playing());
        EXPECT_EQ(audio.channel.Volume(), level);
        EXPECT_NEAR(audio.source().volume(), std::pow(10.0f, level / 20.0f), 1e-6);
    }
    ChannelScene audio;
    audio.Play(audio.Loaded("Long"), {.baseVolume = -6.0f});
    // A figure worked out by hand, 10^(-6/20) = 0.501, so the check does not rest on the formula
    // used in the loop alone.
    EXPECT_NEAR(audio.source().volume(), 0.501f, 0.001f);
}

TEST(SoundChannel, AFadeInRisesFromTheThresholdToTheRequestedLevel) {
    struct Case {
        float base;
        float decibelsPerSecond;
    };
    // The rates follow from the distance to -80 dB over 2 s: 80 / 2 = 40 dB/s for a base of 0, and
    // 60 / 2 = 30 dB/s for a base of -20.
    for (const Case& c : {Case{0.0f, 40.0f}, Case{-20.0f, 30.0f}}) {
        SCOPED_TRACE(c.base);
        ChannelScene audio;
        audio.Play(audio.Loaded("Long"), {.baseVolume = c.base, .loop = true, .fadeDuration = 2.0f});
        EXPECT_NEAR(audio.source().volume(), SoundManager::FromDecibel(kSilence), 1e-7);
        // 16 updates of 0.25 s are 4 s, twice the fade. The first half checks the rise, 10 dB per
        // update for the first case, and the second half that the level stays at the base.
        for (int update = 1; update <= 16; ++update) {
            audio.Step(0.25f);
            const float expected = std::min(kSilence + c.decibelsPerSecond * 0.25f * update, c.base);
            ASSERT_NEAR(audio.channel.Volume(), expected, 1e-4) << "update " << update;
            ASSERT_NEAR(audio.source().volume(), SoundManager::FromDecibel(expected), 1e-6);
        }
    }
}

TEST(SoundChannel, StopFadesOutFromTheCurrentLevelAndStopsAtTheThreshold) {
    struct Case {
        float ownLevel;
        std::vector<float> levels; // after each update until the stop
    };
    // 0.5 s from 0 dB to -80 dB is 160 dB/s: 20 dB per 0.125 s update; a lower level gets there sooner.
    for (const Case& c : {Case{0.0f, {-20.0f, -40.0f, -60.0f}}, Case{-40.0f, {-60.0f}}}) {
        SCOPED_TRACE(c.ownLevel);
        ChannelScene audio;
        const auto clip = audio.Loaded("Long");
        audio.Play(clip, {.loop = true});
        // Lowers the channel's own level before the stop. From -40 dB at 20 dB per update, the
        // first update gives -60 and the second reaches -80 and stops.
        audio.channel.SetVolume(c.ownLevel);
        audio.channel.Stop(0.5f, kSilence);
        for (float level : c.levels) {
            audio.Step(0.125f);
            ASSERT_TRUE(audio.channel.Playing());
            EXPECT_FLOAT_EQ(audio.channel.Volume(), level);
        }
        audio.Step(0.125f);
        EXPECT_FALSE(audio.channel.Playing()) << "stopped in the update that reaches -80 dB";
        EXPECT_EQ(audio.channel.Clip(), nullptr);
        // This count is the clip's own and separate from the shared pointer, which the test still
        // holds. It falls to 0 because the channel has released the clip.
        EXPECT_EQ(clip->referenceCount(), 0);
        EXPECT_FALSE(audio.source().isPlaying());
    }
}

TEST(SoundChannel, AStopThatCannotFallStopsAtTheNextUpdate) {
    struct Case {
        const char* what;
        float base;
        float fadeDuration;
        float deltaTime;
    };
    // These cases leave a fade with no time or no distance. A rate found by dividing by a duration
    // of 0 and then multiplied by an update of 0 s would be NaN, which no threshold test would
    // catch; the check on the volume below guards against that.
    for (const Case& c :
         {Case{"no fade, update of no time", 0.0f, 0.0f, 0.0f}, Case{"no fade", 0.0f, 0.0f, 0.1f},
          Case{"at the threshold, no fade", kSilence, 0.0f, 0.1f},
          Case{"at the threshold, with fade", kSilence, 0.5f, 0.1f},
          Case{"below the threshold", -90.0f, 0.5f, 0.1f}, Case{"negative duration", 0.0f, -1.0f, 0.1f}}) {
        SCOPED_TRACE(c.what);
        ChannelScene audio;
        audio.Play(audio.Loaded("Long"), {.baseVolume = c.base, .loop = true});
        audio.channel.Stop(c.fadeDuration, kSilence);
        audio.Step(c.deltaTime);
        EXPECT_FALSE(audio.channel.Playing());
        EXPECT_FALSE(std::isnan(audio.source().volume()));
    }
}

TEST(SoundChannel, ADelayedRequestStartsInTheUpdateThatFindsNoDelayLeft) {
    ChannelScene audio;
    // The delay is tested before time is taken off it. Two updates of 0.25 s use up the 0.5 s, and
    // the third finds nothing left and starts the sound. Both numbers are exact in binary, so
    // rounding cannot shift the start.
    audio.Play(audio.Loaded("Long"), {.delay = 0.5f});
    EXPECT_TRUE(audio.channel.Busy());
    for (int update = 1; update <= 2; ++update) {
        audio.Step(0.25f);
        EXPECT_FALSE(audio.channel.Playing()) << "update " << update;
        EXPECT_FALSE(audio.source().isPlaying());
    }
    audio.Step(0.25f);
    EXPECT_TRUE(audio.channel.Playing());
    EXPECT_TRUE(audio.source().isPlaying());
}

TEST(SoundChannel, AFinishedSoundIsReleasedAndAStoppedLoopResumesWhereItWas) {
    {
        ChannelScene audio;
        const auto clip = audio.Loaded("Short");
        audio.Play(clip, {});
        audio.Steps(2, 0.1f);
        EXPECT_TRUE(audio.channel.Playing());
        // Render moves the audio output without updating the channel. The sound was at 0.2 s, so
        // 0.15 s more takes it past its end while the channel still counts as playing.
        audio.Render(0.15); // past the end of the 0.3 s sound
        ASSERT_FALSE(audio.source().isPlaying());
        EXPECT_TRUE(audio.channel.Playing()) << "the channel notices at its next update";
        audio.manager.ManualUpdate(0.15f);
        EXPECT_FALSE(audio.channel.Busy());
        EXPECT_EQ(clip->referenceCount(), 0);
    }
    {
        ChannelScene audio;
        audio.Play(audio.Loaded("Short"), {.loop = true});
        audio.Steps(5, 0.1f); // 0.5 s into a 0.3 s loop: at 0.2 s
        const float position = audio.channel.Time();
        EXPECT_NEAR(position, 0.2f, 0.002f);
        // Resetting the output stops the source although nobody stopped the channel. A loop has no
        // natural end, so the channel must start it again instead of releasing it.
        audio.output.Reset();
        ASSERT_FALSE(audio.source().isPlaying());
        // An update of no time, so the position can be compared with the one read before the
        // reset.
        audio.manager.ManualUpdate(0.0f);
        EXPECT_TRUE(audio.channel.Playing());
        EXPECT_TRUE(audio.source().isPlaying());
        EXPECT_NEAR(audio.source().time(), position, 0.001f);
    }
}

TEST(SoundChannel, ASoundOverBeforeItWasSeenMovingCountsAsEnded) {
    ChannelScene audio;
    audio.clips.Add("Click", 0.01);
    const auto clip = audio.Loaded("Click");
    audio.Play(clip, {});
    // The 0.01 s click is over before the channel's first look at the source. A source that is not
    // playing must not be mistaken here for one that has yet to start, or the channel would stay
    // busy for good.
    audio.Step(0.1f); // the whole click plays inside one frame
    EXPECT_FALSE(audio.channel.Busy());
    EXPECT_EQ(clip->referenceCount(), 0);
}

TEST(SoundChannel, APausedRequestNeitherStartsNorFadesUntilItsPauseEnds) {
    ChannelScene audio;
    audio.Play(audio.Loaded("Long"), {.loop = true, .fadeDuration = 1.0f, .paused = true});
    // Four updates of 0.25 s equal the whole fade of 1 s. The volume still at the threshold shows
    // that the fade did not run during the pause.
    audio.Steps(4, 0.25f);
    EXPECT_FALSE(audio.channel.Playing());
    EXPECT_TRUE(audio.channel.Busy());
    EXPECT_FALSE(audio.source().isPlaying());
    EXPECT_NEAR(audio.source().volume(), SoundManager::FromDecibel(kSilence), 1e-7);

    audio.channel.EndPause();
    audio.Step(0.25f);
    EXPECT_TRUE(audio.channel.Playing());
    // The fade covers 80 dB in 1 s, so the first 0.25 s after the pause raises the level by 20 dB,
    // from -80 to -60.
    EXPECT_FLOAT_EQ(audio.channel.Volume(), -60.0f);
}

TEST(SoundChannel, ARequestWaitsForItsClipAndRefusesAFailedOne) {
    ChannelScene audio;
    // The last argument leaves the load unfinished until the test sets done, so the request has to
    // wait for its clip.
    audio.clips.Add("Slow", 1.0, false);
    const auto slow = audio.manager.clipCache()->Load("Slow", false);
    audio.Play(slow, {});
    EXPECT_EQ(audio.channel.EstimatedEndTime(), audio.now) << "a clip of no known length ends now";
    audio.Steps(2, 0.1f);
    EXPECT_FALSE(audio.channel.Playing());
    audio.clips["Slow"].done = true;
    audio.Step(0.1f);
    EXPECT_TRUE(audio.channel.Playing());

    // A failed clip is refused: the channel goes on with what it plays.
    const auto missing = audio.Loaded("Missing");
    audio.Play(missing, {});
    // The refusal comes before the running sound is touched: the channel keeps the old clip and
    // takes no reference to the failed one.
    EXPECT_EQ(audio.channel.Clip(), slow);
    EXPECT_EQ(missing->referenceCount(), 0);

    // A clip that fails while a request waits leaves the channel silent, holding it until reuse.
    audio.clips["Late"].done = false;
    const auto late = audio.manager.clipCache()->Load("Late", false);
    audio.Play(late, {});
    audio.clips["Late"].done = true;
    audio.Step(0.1f);
    EXPECT_FALSE(audio.channel.Busy());
    EXPECT_FALSE(audio.source().isPlaying());
    // The channel is idle, yet the count is still 1. Idle therefore does not imply that the clip
    // was released; the next accepted request does that, as the last check shows.
    EXPECT_EQ(late->referenceCount(), 1);
    audio.Play(audio.Loaded("Long"), {});
    EXPECT_EQ(late->referenceCount(), 0);
}
