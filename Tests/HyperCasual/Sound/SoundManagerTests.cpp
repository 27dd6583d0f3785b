/*
 * Runs a started sound manager frame by frame and checks which channel a request gets, at what
 * level, and in which update a track starts or ends. Step advances the clock, the rendered audio
 * and the update together, so the expected update numbers can be worked out from clip lengths,
 * delays and fade rates. Effects compete for a set of channels, four by default, while music has
 * two so that one track can fade as the next comes in. Levels are decibels that add up: the
 * channel's own, its group's and the master's.
 */
#include "Engine/Audio/AudioSource.h"
#include "SoundFixture.h"

#include <gtest/gtest.h>
#include <limits>

using Velkor::HyperCasual::SoundManager;
using namespace SoundTest;

namespace {

// Music and effect clips of the fake store; the manager's root path is "Sounds".
struct ManagerScene : SoundScene {
    // The lambda captures nothing because Configure is a plain function pointer. It runs before
    // ManualStart, so the root path is set when the manager starts. The clips can be added
    // afterwards because the store is searched at each load.
    ManagerScene() : SoundScene([](SoundManager& m) { m.assetRootPath = "Sounds"; }) {
        for (const char* name : {"A", "B", "C"}) {
            clips.Add(std::string("Sounds/") + name, 4.0);
        }
        clips.Add("Sounds/Once", 0.45);
        clips.Add("Sounds/Half", 0.5);
        clips.Add("Sounds/One", 1.0);
        clips.Add("Sounds/Two", 2.0);
        // Every clip loaded before the timings start.
        manager.Preload(std::vector<std::string>{"A", "B", "C", "Once", "Half", "One", "Two"});
        // This update lets the manager see the finished loads. It is not a Step, so neither the
        // clock nor the audio output moves before a test begins.
        manager.ManualUpdate(0.0f);
    }
    std::optional<std::string> SeName(int index) const { return se(index).ClipName(); }
};

// The update (1-based; 0 = within the call) in which the music channel `index` starts playing.
int UpdatesUntilPlaying(ManagerScene& audio, int index, float deltaTime, int limit = 40) {
    // The first pass looks before any step, so a track that began inside PlayBgm gives 0. The
    // default limit covers 5 s at 0.125 s per update, and -1 means that the track did not start.
    for (int update = 0; update <= limit; ++update) {
        if (update > 0) {
            audio.Step(deltaTime);
        }
        if (audio.bgm(index).Playing()) {
            return update;
        }
    }
    return -1;
}

} // namespace

TEST(SoundManagerLevels, DecibelConversions) {
    EXPECT_EQ(SoundManager::ToDecibel(1.0f), 0.0f);
    EXPECT_NEAR(SoundManager::ToDecibel(0.5f), -6.0206f, 1e-4);
    // Zero and negative levels have no finite logarithm, so they map to the lowest finite float
    // and not to minus infinity.
    EXPECT_EQ(SoundManager::ToDecibel(0.0f), -3.4028235e38f);
    EXPECT_EQ(SoundManager::ToDecibel(-1.0f), std::numeric_limits<float>::lowest());
    EXPECT_NEAR(SoundManager::FromDecibel(-20.0f), 0.1f, 1e-7);
    EXPECT_EQ(SoundManager::FromDecibel(0.0f), 1.0f);
}

TEST(SoundManagerLevels, RequestsAtOrBelowTheThresholdAreDropped) {
    ManagerScene audio;
    EXPECT_EQ(audio.manager.PlaySe("One", -80.0f), SoundManager::NoChannel);
    EXPECT_FALSE(audio.se(0).Busy());
    EXPECT_EQ(audio.manager.PlaySe("One", -79.9f), 0);

    // The master level counts at the moment of the request, without an update in between: -70 - 10
    // = -80 dB is at the threshold. Music follows the same rule, whether played or reserved.
    audio.manager.SetMasterVolume(-10.0f);
    EXPECT_EQ(audio.manager.PlaySe("Two", -70.0f), SoundManager::NoChannel);
    audio.manager.PlayBgm("A", -70.0f);
    EXPECT_EQ(audio.manager.BgmName(), std::nullopt);
    audio.manager.ReserveBgm("A", -70.0f);
    EXPECT_EQ(audio.manager.BgmName(), std::nullopt);
}

TEST(SoundManagerLevels, MusicAndEffectLevelsReachTheirChannelsAtTheNextUpdate) {
    ManagerScene audio;
    audio.manager.PlaySe("One", -6.0f);
    audio.manager.PlayBgm("A", -3.0f);
    audio.manager.SetSeVolume(-10.0f);
    audio.manager.SetBgmVolume(-20.0f);
    audio.manager.SetMasterVolume(-1.0f);
    // Until the update the channel shows just its own level. Then the group and the master are
    // added: -6 - 10 - 1 = -17 dB for the effect and -3 - 20 - 1 = -24 dB for the music.
    EXPECT_EQ(audio.se(0).Volume(), -6.0f);
    audio.Step(0.1f);
    EXPECT_FLOAT_EQ(audio.se(0).Volume(), -17.0f);
    EXPECT_FLOAT_EQ(audio.bgm(0).Volume(), -24.0f);
    EXPECT_NEAR(audio.se(0).source()->volume(), SoundManager::FromDecibel(-17.0f), 1e-6);

    audio.manager.SetSeVolume(0, -30.0f); // the channel's own level
    audio.Step(0.1f);
    EXPECT_FLOAT_EQ(audio.se(0).Volume(), -41.0f);
}

TEST(SoundManagerEffects, AFullSetOfChannelsCutsTheSoundThatEndsFirst) {
    ManagerScene audio;
    // Ends 1 s, 0.5 s, 0.5 s and 2 s from now: channel 1 is the earliest, before channel 2.
    for (const char* name : {"One", "Half", "Half", "Two"}) {
        // The last argument is false so that the second Half gets a channel of its own instead of
        // restarting the first.
        audio.manager.PlaySe(name, 0.0f, false, false);
    }
    EXPECT_EQ(audio.manager.PlaySe("A"), 1);
    EXPECT_EQ(audio.SeName(1), "A");
    EXPECT_EQ(audio.SeName(2), "Half");
}

TEST(SoundManagerEffects, LoopingSoundsAreNeverCut) {
    ManagerScene audio;
    for (const char* name : {"A", "B", "C", "Two"}) {
        audio.manager.PlaySe(name, 0.0f, true);
    }
    EXPECT_EQ(audio.manager.PlaySe("One"), SoundManager::NoChannel);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(audio.se(i).Playing());
    }
    EXPECT_EQ(audio.SeName(3), "Two");

    audio.manager.StopAllLoopSe();
    EXPECT_FALSE(audio.se(0).Busy());
    EXPECT_EQ(audio.manager.PlaySe("One"), 0);
}

TEST(SoundManagerEffects, TheSameNameRestartsOnItsChannelUnlessAskedForACopy) {
    for (bool stopSame : {true, false}) {
        ManagerScene audio;
        audio.manager.PlaySe("One");
        audio.manager.PlaySe("Two");
        audio.manager.PlaySe("Half");
        // Freeing channel 0 sets up the choice: Half can restart on channel 2 or take the lower,
        // free channel 0.
        audio.manager.StopSe(0);
        audio.Step(0.1f);
        ASSERT_FALSE(audio.se(0).Busy());
        audio.Step(0.1f);
        const float before = audio.se(2).Time();
        EXPECT_GT(before, 0.0f);
        EXPECT_EQ(audio.manager.PlaySe("Half", 0.0f, false, stopSame), stopSame ? 2 : 0);
        if (stopSame) {
            EXPECT_EQ(audio.se(2).Time(), 0.0f) << "restarted";
            EXPECT_FALSE(audio.se(0).Busy());
        } else {
            EXPECT_EQ(audio.SeName(0), "Half");
            EXPECT_EQ(audio.SeName(2), "Half");
        }
    }
}

TEST(SoundManagerEffects, StopsByIndexAndNameAndIgnoredIndexes) {
    ManagerScene audio;
    audio.manager.PlaySe("A", 0.0f, true);
    audio.manager.PlaySe("B", 0.0f, true);
    audio.manager.PlaySe("A", 0.0f, true, false);
    // The values -1 and 4 lie just outside the four channels. As NoChannel is ignored too, a
    // caller can pass on the result of PlaySe without testing it first.
    for (int index : {-1, 4, SoundManager::NoChannel}) {
        audio.manager.SetSePitch(index, 2.0f);
        audio.manager.SetSeVolume(index, -10.0f);
        audio.manager.StopSe(index);
    }
    audio.manager.SetSePitch(1, 1.5f);
    EXPECT_EQ(audio.se(1).source()->pitch(), 1.5f);

    // Both channels that play A fade, 0 and 2. After 0.125 s they are at -40 dB and still playing;
    // after 0.25 s they reach the threshold and fall free, while B on channel 1 goes on.
    audio.manager.StopSe("A", 0.25f); // 320 dB/s: -80 dB within 0.25 s
    audio.Step(0.125f);
    EXPECT_TRUE(audio.se(0).Playing());
    audio.Step(0.125f);
    EXPECT_FALSE(audio.se(0).Busy());
    EXPECT_FALSE(audio.se(2).Busy());
    EXPECT_TRUE(audio.se(1).Playing());
    audio.manager.StopAllSe();
    EXPECT_FALSE(audio.se(1).Busy());
}

TEST(SoundManagerEffects, WithoutEffectChannelsNothingPlays) {
    SoundScene audio([](SoundManager& m) { m.seChannelCount = 0; });
    audio.clips.Add("One", 1.0);
    EXPECT_EQ(audio.manager.PlaySe("One"), SoundManager::NoChannel);
}

TEST(SoundManagerMusic, CrossfadeTimings) {
    struct Case {
        const char* what;
        bool current;
        float fadeOut;
        float overlap;
        float deltaTime;
        int newStartsInUpdate; // 0: within the call
    };
    // The wait before the new track is the fade-out minus the overlap, but not less than 0: 0.5 -
    // 0.25 = 0.25 s is two updates of 0.125 s, and the track starts in the one after, the third.
    // With no current track the fade-out does not count, so an overlap of -2 s waits 2 s, or eight
    // updates of 0.25 s. These steps are exact in binary, so no rounding moves a start by one
    // update.
    for (const Case& c : {
             Case{"defaults: B after A's 0.5 s fade", true, 0.5f, 0.0f, 0.125f, 5},
             Case{"overlap as long as the fade-out", true, 1.0f, 1.0f, 0.125f, 0},
             Case{"half overlap", true, 0.5f, 0.25f, 0.125f, 3},
             Case{"overlap longer than the fade-out", true, 0.5f, 2.0f, 0.125f, 0},
             Case{"a gap of 0.5 s", true, 0.5f, -0.5f, 0.125f, 9},
             Case{"no current track, overlap -2 s", false, 0.5f, -2.0f, 0.25f, 9},
             Case{"no current track", false, 0.5f, 0.0f, 0.25f, 0},
         }) {
        SCOPED_TRACE(c.what);
        ManagerScene audio;
        if (c.current) {
            audio.manager.PlayBgm("A");
            ASSERT_TRUE(audio.bgm(0).Playing());
        }
        const int next = c.current ? 1 : 0;
        audio.manager.PlayBgm("B", 0.0f, true, c.fadeOut, 0.0f, c.overlap);
        EXPECT_EQ(audio.manager.BgmName(), "B");
        EXPECT_EQ(UpdatesUntilPlaying(audio, next, c.deltaTime), c.newStartsInUpdate);
        EXPECT_EQ(audio.bgm(next).Volume(), 0.0f) << "at full level";
    }
}

TEST(SoundManagerMusic, TheOldTrackFallsLinearlyToTheThresholdAndStops) {
    ManagerScene audio;
    audio.manager.PlayBgm("A");
    audio.manager.PlayBgm("B");
    // The default fade of 0.5 s covers 80 dB, so each step of 0.125 s takes off 20 dB. The fourth
    // step reaches -80 dB and stops the channel.
    for (float level : {-20.0f, -40.0f, -60.0f}) {
        audio.Step(0.125f);
        EXPECT_FLOAT_EQ(audio.bgm(0).Volume(), level);
    }
    audio.Step(0.125f);
    EXPECT_FALSE(audio.bgm(0).Playing());
    EXPECT_FALSE(audio.bgm(1).Playing()) << "B's 0.5 s delay runs out only now";
    audio.Step(0.125f);
    EXPECT_TRUE(audio.bgm(1).Playing());
}

TEST(SoundManagerMusic, TheSameTrackIsKeptUnlessAskedForANewCopy) {
    ManagerScene audio;
    audio.manager.PlayBgm("A");
    audio.Step(0.125f);
    // A crossfade would have A at -20 dB after the next step. Instead it stays at 0 dB and the
    // second channel stays unused.
    audio.manager.PlayBgm("A");
    audio.Step(0.125f);
    EXPECT_EQ(audio.bgm(0).Volume(), 0.0f);
    EXPECT_FALSE(audio.bgm(1).Busy());

    audio.manager.PlayBgm("A", 0.0f, true, 0.5f, 0.0f, 0.0f, false);
    EXPECT_EQ(UpdatesUntilPlaying(audio, 1, 0.125f), 5);
    EXPECT_EQ(audio.bgm(1).ClipName(), "A");
    EXPECT_FALSE(audio.bgm(0).Playing());
}

TEST(SoundManagerMusic, StopBgmClearsTheNameAtOnceAndThePlayingFlagWhenTheFadeEnds) {
    ManagerScene audio;
    audio.manager.PlayBgm("A");
    EXPECT_TRUE(audio.manager.BgmLooping());
    audio.manager.StopBgm();
    // The name and the looping flag describe the track asked for, so they clear within the call,
    // while BgmPlaying follows the sound that is still fading.
    EXPECT_EQ(audio.manager.BgmName(), std::nullopt);
    EXPECT_FALSE(audio.manager.BgmLooping());
    for (int update = 1; update <= 3; ++update) {
        audio.Step(0.125f);
        EXPECT_TRUE(audio.manager.BgmPlaying()) << "update " << update;
    }
    audio.Step(0.125f);
    EXPECT_FALSE(audio.manager.BgmPlaying());

    audio.manager.PlayBgm("Once", 0.0f, false);
    EXPECT_TRUE(audio.manager.BgmPlaying());
    EXPECT_FALSE(audio.manager.BgmLooping());
}

TEST(SoundManagerMusic, AReservedTrackStartsInTheUpdateAfterTheCurrentOneEnds) {
    ManagerScene audio;
    audio.manager.PlayBgm("Once", 0.0f, false); // 0.45 s
    audio.manager.ReserveBgm("B");
    EXPECT_EQ(audio.manager.BgmName(), "B");
    int ended = 0;
    // The loop ends with the update in which channel 0 falls free, so the check on channel 1
    // covers that update too: B must not start in it.
    for (int update = 1; update <= 8 && ended == 0; ++update) {
        audio.Step(0.125f);
        EXPECT_FALSE(audio.bgm(1).Playing());
        if (!audio.bgm(0).Busy()) {
            ended = update;
        }
    }
    EXPECT_EQ(ended, 4) << "0.45 s of sound ends in the fourth 0.125 s frame";
    audio.Step(0.125f);
    EXPECT_TRUE(audio.bgm(1).Playing());
}

TEST(SoundManagerMusic, AReservedTrackWaitsForALoopingOneToBeStopped) {
    ManagerScene audio;
    audio.manager.PlayBgm("A");
    audio.manager.ReserveBgm("B", 0.0f, true, 0.5f);
    audio.Steps(40, 0.125f); // 5 s: A loops on
    EXPECT_TRUE(audio.bgm(0).Playing());
    EXPECT_FALSE(audio.bgm(1).Playing());

    // The channel is stopped directly because StopBgm would drop the reservation. One update
    // notices the end and the next one starts B.
    audio.bgm(0).StopImmediately();
    audio.Step(0.125f);
    EXPECT_FALSE(audio.bgm(1).Playing());
    audio.Step(0.125f);
    EXPECT_TRUE(audio.bgm(1).Playing());
    // The fade-in climbs from -80 dB, so 0.125 s at 160 dB/s gives -80 + 20 = -60 dB.
    EXPECT_FLOAT_EQ(audio.bgm(1).Volume(), -60.0f) << "fading in at 160 dB/s";
}

TEST(SoundManagerMusic, ASwitchWhileATrackIsReservedReplacesTheReservation) {
    {
        ManagerScene audio; // a second reservation takes the first one's place
        audio.manager.PlayBgm("Once", 0.0f, false);
        audio.manager.ReserveBgm("B");
        audio.manager.ReserveBgm("C");
        EXPECT_TRUE(audio.bgm(0).Playing()) << "the playing track is not cut";
        EXPECT_EQ(audio.manager.BgmName(), "C");
        audio.Steps(5, 0.125f);
        EXPECT_TRUE(audio.manager.BgmPlaying());
        EXPECT_EQ(audio.manager.BgmName(), "C");
        EXPECT_TRUE(audio.bgm(1).Playing());
        EXPECT_FALSE(audio.bgm(0).Busy());
    }
    {
        ManagerScene audio; // a stop stops the playing track and drops the reservation
        audio.manager.PlayBgm("A");
        audio.manager.ReserveBgm("B");
        audio.manager.StopBgm();
        EXPECT_EQ(audio.manager.BgmName(), std::nullopt);
        // Eight updates are 1 s, twice the default fade, so a reservation that had survived the
        // stop would have started B by now.
        audio.Steps(8, 0.125f);
        EXPECT_FALSE(audio.manager.BgmPlaying());
        EXPECT_FALSE(audio.bgm(0).Busy());
        EXPECT_FALSE(audio.bgm(1).Busy());
    }
    {
        ManagerScene audio; // a new track crossfades from the playing one
        audio.manager.PlayBgm("A");
        audio.manager.ReserveBgm("B");
        audio.manager.PlayBgm("C", 0.0f, true, 0.5f, 0.0f, 0.5f);
        EXPECT_EQ(audio.manager.BgmName(), "C");
        EXPECT_TRUE(audio.bgm(1).Playing());
        audio.Step(0.125f);
        EXPECT_FLOAT_EQ(audio.bgm(0).Volume(), -20.0f);
    }
}

TEST(SoundManagerMaster, AMasterFadeMovesEveryChannelAndHoldsItsTarget) {
    ManagerScene audio;
    audio.manager.PlayBgm("A");
    audio.manager.PlaySe("B", 0.0f, true);
    audio.manager.FadeMasterVolume(-80.0f, 0.5f);
    for (int update = 1; update <= 4; ++update) {
        audio.Step(0.1f);
        EXPECT_NEAR(audio.manager.MasterVolume(), -16.0f * update, 1e-3) << "update " << update;
        EXPECT_NEAR(audio.bgm(0).Volume(), -16.0f * update, 1e-3);
        EXPECT_NEAR(audio.se(0).Volume(), -16.0f * update, 1e-3);
    }
    // The fade moves 16 dB per step, so the fifth step arrives at the target. The exact comparison
    // in the two steps after it shows that the level does not run past -80 dB.
    for (int update = 5; update <= 7; ++update) {
        audio.Step(0.1f);
        EXPECT_EQ(audio.manager.MasterVolume(), -80.0f) << "update " << update;
    }
    // A channel that fades to -80 dB by its own stop is ended, but the same level coming from the
    // master leaves it playing, so it can be heard again once the master is raised.
    EXPECT_TRUE(audio.bgm(0).Playing()) << "a silent master does not stop the channels";

    audio.manager.SetMasterVolume(0.0f);
    audio.Steps(2, 0.1f);
    EXPECT_EQ(audio.manager.MasterVolume(), 0.0f);
    EXPECT_EQ(audio.bgm(0).Volume(), 0.0f);

    // A fade of zero length leaves the level where it is. To jump to a level, use SetMasterVolume.
    audio.manager.FadeMasterVolume(-40.0f, 0.0f);
    audio.Steps(2, 0.1f);
    EXPECT_EQ(audio.manager.MasterVolume(), 0.0f);
}

TEST(SoundManagerOutput, AResetResumesLoopingSoundsAndEndsTheOthers) {
    ManagerScene audio;
    audio.manager.PlayBgm("A");
    audio.manager.PlaySe("Two");
    audio.Steps(5, 0.1f);
    const float position = audio.bgm(0).Time();
    EXPECT_NEAR(position, 0.5f, 0.002f);
    audio.manager.ResetAudioDevice();
    // No audio is rendered here, so the position after the reset can be compared directly with the
    // one before it.
    audio.manager.ManualUpdate(0.0f);
    EXPECT_TRUE(audio.bgm(0).Playing());
    EXPECT_NEAR(audio.bgm(0).Time(), position, 0.001f);
    // Two had 1.5 s left to play, yet it has ended.
    EXPECT_FALSE(audio.se(0).Busy());
    audio.Step(0.1f);
    EXPECT_NEAR(audio.bgm(0).Time(), position + 0.1f, 0.002f);
}

TEST(SoundManagerClips, PreloadAndLoadState) {
    SoundScene audio([](SoundManager& m) { m.clipCacheSize = 1; });
    audio.clips.Add("Fast", 0.1);
    audio.clips.Add("Slow", 0.1, false);
    audio.manager.Preload(std::vector<std::string>{"Fast", "Slow"});
    EXPECT_TRUE(audio.manager.IsClipLoading("Fast"));
    EXPECT_TRUE(audio.manager.IsAnyClipLoading({"Fast", "Slow"}));
    // Two entries exceed the size of 1. Fast is loaded and unheld, so it is dropped, while Slow is
    // still loading and stays.
    audio.manager.ManualUpdate(0.1f);
    EXPECT_FALSE(audio.manager.IsClipLoading("Fast"));
    EXPECT_TRUE(audio.manager.IsAnyClipLoading({"Nothing", "Fast", "Slow"}));
    EXPECT_FALSE(audio.manager.IsAnyClipLoading({}));
    EXPECT_EQ(audio.manager.clipCache()->Count(), 1) << "the preloaded clip is trimmed first";

    audio.clips["Slow"].done = true;
    // The manager must first see that Slow has finished, since UnloadUnused passes over entries
    // that are still loading.
    audio.manager.ManualUpdate(0.1f);
    audio.manager.UnloadUnused();
    EXPECT_EQ(audio.manager.clipCache()->Count(), 0);
}

TEST(SoundManagerClips, AClipThatFailsToLoadIsLoggedOnceAndPlaysNothing) {
    ManagerScene audio;
    EXPECT_EQ(audio.manager.PlaySe("Nope"), 0) << "the channel is chosen all the same";
    EXPECT_EQ(audio.manager.PlaySe("Nope"), 0);
    audio.Steps(3, 0.1f);
    EXPECT_EQ(audio.log.Messages(Engine::LogType::Exception),
              std::vector<std::string>{"can't load asset name=Nope"});
    EXPECT_FALSE(audio.se(0).source()->isPlaying());
    // The failed entry is still cached, so further requests for effects or music do not log again.
    audio.manager.PlaySe("Nope");
    audio.manager.PlayBgm("Nope");
    audio.Steps(3, 0.1f);
    EXPECT_EQ(audio.log.Messages(Engine::LogType::Exception).size(), 1u);
    EXPECT_FALSE(audio.manager.BgmPlaying());
}

TEST(SoundManagerLifetime, InstanceChannelsAndClipsLiveFromStartToDestroy) {
    Engine::Scene scene;
    scene.AddService(std::make_unique<Engine::AudioOutput>(
        Engine::AudioOutputConfig{.mode = Engine::AudioOutputMode::Loopback, .sampleRate = kRate}));
    FakeClipLoader clips;
    const auto clip = clips.Add("Sounds/A", 1.0).clip;
    auto& object = scene.CreateGameObject("Sound");
    auto& manager = object.AddComponent<SoundManager>();
    manager.assetRootPath = "Sounds";
    manager.seChannelCount = 2;
    manager.SetClipLoader(clips.loader());
    EXPECT_EQ(SoundManager::Instance(), nullptr);

    manager.ManualStart();
    EXPECT_EQ(SoundManager::Instance(), &manager);
    std::vector<std::string> children;
    // Each channel is a child object with an audio source of its own, music first. The two effect
    // channels follow from the seChannelCount set before the start.
    for (const Engine::Transform* child : object.transform().children()) {
        children.push_back(child->gameObject().name());
        EXPECT_NE(child->gameObject().GetComponent<Engine::AudioSource>(), nullptr);
    }
    EXPECT_EQ(children, (std::vector<std::string>{"BgmChannel0", "BgmChannel1", "SeChannel0", "SeChannel1"}));

    manager.PlayBgm("A");
    manager.ManualUpdate(0.1f);
    manager.PlaySe("A", 0.0f, true);
    EXPECT_TRUE(manager.BgmPlaying());
    EXPECT_GT(clip.use_count(), 1);

    // A frame runs between Destroy and the checks, so they do not require the teardown to finish
    // within the call.
    scene.Destroy(object);
    scene.Frame(0.1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(scene.Find("BgmChannel0"), nullptr);
    EXPECT_EQ(clip.use_count(), 2) << "only the store and this test hold the clip";
    // Music and effect shared one cache entry, so the asset is given back once and not per
    // channel.
    EXPECT_EQ(clips["Sounds/A"].unloads, 1);
}
