/*
 * Checks which music track a level name selects and how the choice reaches a sound manager with
 * two background channels. SetLevel records the level, and the track starts or changes only when a
 * frame runs the music's ManualUpdate against the manager. The tests then read track names,
 * channel state and volumes to follow a crossfade, a change within one theme, and a change made
 * while the manager is silent.
 */
#include "Game/ThemeMusic.h"
#include "Tests/HyperCasual/Sound/SoundFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Tarnwick::ThemeMusic;
using Velkor::HyperCasual::SoundManager;

// A started sound manager over the two themes' tracks, both loaded before the timings start.
struct MusicScene : SoundTest::SoundScene {
    MusicScene() {
        clips.Add(std::string(ThemeMusic::LevelsTrack), 40.0);
        clips.Add(std::string(ThemeMusic::SnowTrack), 40.0);
        manager.Preload(std::vector<std::string>{std::string(ThemeMusic::LevelsTrack),
                                                 std::string(ThemeMusic::SnowTrack)});
        manager.ManualUpdate(0.0f);
    }
    // A frame as the scene driver runs it: the music's check, then the manager's update.
    void Frame(const ThemeMusic& music, float deltaTime) {
        // The check comes before the step so that a track requested in this frame already gets
        // this frame's time. The fade formulas below count on that: after frame 1, t is 0.25 s.
        music.ManualUpdate(&manager);
        Step(deltaTime);
    }
    SoundManager::Channel& bgm(int index) const {
        return *manager.bgmChannelList()[static_cast<std::size_t>(index)];
    }
};

} // namespace

// Only the start of the name counts: "LevelSnow" contains the word but still gets the levels
// track.
TEST(ThemeMusic, TheSnowLevelsHaveTheirOwnTrack) {
    EXPECT_EQ(ThemeMusic::TrackFor("Snow0"), ThemeMusic::SnowTrack);
    EXPECT_EQ(ThemeMusic::TrackFor("Snow2"), ThemeMusic::SnowTrack);
    EXPECT_EQ(ThemeMusic::TrackFor("Level0"), ThemeMusic::LevelsTrack);
    EXPECT_EQ(ThemeMusic::TrackFor("LevelSnow"), ThemeMusic::LevelsTrack);
}

TEST(ThemeMusic, AThemeChangeCrossfadesBothChannelsAtOnceAndTheSameThemeKeepsTheTrack) {
    MusicScene audio;
    ThemeMusic music;
    music.SetLevel("Level0");
    audio.Frame(music, 0.25f);
    ASSERT_EQ(audio.manager.BgmName(), std::string(ThemeMusic::LevelsTrack));
    ASSERT_TRUE(audio.bgm(0).Playing());
    // Two seconds pass on the manager alone, so the first track is at its full level when the fade
    // begins. The expected curve starts from that level.
    audio.Steps(8, 0.25f);
    music.SetLevel("Level1");
    audio.Frame(music, 0.25f);
    EXPECT_FALSE(audio.bgm(1).Busy()) << "the same theme: no restart";

    music.SetLevel("Snow0");
    const float silence = audio.manager.SilenceThresholdDb();
    const float level = ThemeMusic::VolumeDb;
    // The loop ends before t reaches FadeOutSeconds, because from then on the old channel may have
    // stopped and the check that both play would fail.
    for (int frame = 1; frame * 0.25f < ThemeMusic::FadeOutSeconds; ++frame) {
        audio.Frame(music, 0.25f);
        const float t = frame * 0.25f;
        SCOPED_TRACE(frame);
        EXPECT_TRUE(audio.bgm(0).Playing() && audio.bgm(1).Playing()) << "both play through the fade";
        // The fall is linear in decibels: halfway through FadeOutSeconds the old track is expected
        // midway between its level and the silence threshold.
        EXPECT_NEAR(audio.bgm(0).Volume(), level + (silence - level) * t / ThemeMusic::FadeOutSeconds, 0.5f)
            << "the old track falls";
        // The clamp to 1 holds the new track at its level if the fade in ends before the fade out.
        EXPECT_NEAR(audio.bgm(1).Volume(),
                    silence + (level - silence) * std::min(t / ThemeMusic::FadeInSeconds, 1.0f), 0.5f)
            << "the new one rises";
    }
    // Two more frames carry the fade past its end, where the old channel must have stopped rather
    // than play on at silence.
    audio.Steps(2, 0.25f);
    EXPECT_FALSE(audio.bgm(0).Playing());
    EXPECT_FLOAT_EQ(audio.bgm(1).Volume(), level);
    EXPECT_EQ(audio.manager.BgmName(), std::string(ThemeMusic::SnowTrack));
}

TEST(ThemeMusic, AMutedManagerKeepsTheThemeChangeUntilSoundReturns) {
    MusicScene audio;
    ThemeMusic music;
    music.SetLevel("Level0");
    audio.Frame(music, 0.25f);
    // A master volume exactly at the threshold already counts as silent.
    audio.manager.SetMasterVolume(audio.manager.SilenceThresholdDb());
    music.SetLevel("Snow1");
    audio.Frame(music, 0.25f);
    EXPECT_EQ(audio.manager.BgmName(), std::string(ThemeMusic::LevelsTrack)) << "silent: nothing new starts";
    audio.manager.SetMasterVolume(0.0f);
    // SetLevel is not called again, so the change must come from the frame's check finding the
    // wanted track still not started.
    audio.Frame(music, 0.25f);
    EXPECT_EQ(audio.manager.BgmName(), std::string(ThemeMusic::SnowTrack));
}
