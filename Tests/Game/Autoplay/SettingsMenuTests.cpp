/*
 * Drives the settings menu through real pointer presses and checks that its sound and vibration
 * switches act at once and survive a restart. SettingsGame starts the shipped game over a given
 * data directory with a haptics service that counts pulses. Click tells whether a press went to
 * the UI or to the game, and Muted and PulsesOfACrash measure the effect of each switch. The
 * restart is a second SettingsGame over the same directory, built after the first is destroyed.
 */
#include "Engine/Platform/Screen.h"
#include "Game/SettingsMenu.h"
#include "Sdk/Haptics/Haptics.h"
#include "Tests/Game/Autoplay/ShippedGame.h"
#include "Tests/Support/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

// The scene owns this service, so it counts into an integer of the fixture, which the test can
// read without looking the service up.
class CountingHaptics final : public Sdk::IHaptics {
public:
    explicit CountingHaptics(int& pulses) : pulses_(pulses) {}
    bool HasVibrator() const override { return true; }
    // The duration is ignored: one call is one pulse, whichever form is used.
    void Vibrate(std::int64_t) override { ++pulses_; }
    void VibrateDefault() override { ++pulses_; }

private:
    int& pulses_;
};

// The shipped game on a phone that vibrates, with the settings' controls at their places on the
// default 1080 x 2400 canvas, whatever output resolution the system service chose.
struct SettingsGame {
    explicit SettingsGame(const std::filesystem::path& data) : game({.dataDirectory = data}) {
        // Added before the first step, so the counting service is in place when the game starts to
        // run.
        game.scene().AddService<Sdk::IHaptics>(std::make_unique<CountingHaptics>(pulses));
        game.runtime.Step(5);
        menu = game.scene().FindObjectOfType<Tarnwick::SettingsMenu>();
        const auto* screen = game.scene().FindService<Engine::Screen>();
        scale = glm::vec2(static_cast<float>(screen->width()) / 1080.0f,
                          static_cast<float>(screen->height()) / 2400.0f);
    }
    // A press and release; true when the press reached the game's touch surface.
    bool Click(glm::vec2 canvasPoint) {
        game.runtime.PointerDown(0, canvasPoint * scale);
        game.runtime.Step();
        // Read between press and release, because after the release the pointer is up wherever the
        // press went.
        const bool reachedGame = game.main->inputHandler->MainPointer().Down();
        game.runtime.PointerUp(0, canvasPoint * scale);
        game.runtime.Step();
        return reachedGame;
    }
    Velkor::HyperCasual::SystemService& service() { return *game.main->systemService.get(); }
    bool Muted() {
        const auto& sound = *service().GetSoundManager();
        // Volume is in decibels, where silence is a low threshold and not zero, so anything at or
        // below it counts as muted.
        return sound.MasterVolume() <= sound.SilenceThresholdDb();
    }
    // A crash as the hero reports it: a pulse when vibration is on.
    int PulsesOfACrash() {
        const int before = pulses;
        // Calls the hero's crash callback directly, with no physics involved. The difference in
        // the count leaves out earlier pulses.
        game.main->heroSettings().onCrash();
        return pulses - before;
    }

    inline static const glm::vec2 Gear{115.0f, 2065.0f};
    inline static const glm::vec2 SoundSwitch{320.0f, 1855.0f};
    inline static const glm::vec2 VibrationSwitch{320.0f, 1685.0f};

    // Declared before game, so it outlives the haptics service that refers to it.
    int pulses = 0;
    AutoplayTest::ShippedGame game;
    Tarnwick::SettingsMenu* menu = nullptr;
    glm::vec2 scale{1.0f};
};

} // namespace

TEST(SettingsMenu, TheSwitchesAreStoredHonouredAtOnceAndRestoredAfterARestart) {
    // Lives outside both blocks, so the stored settings remain when the first game is destroyed.
    TestSupport::TempDirectory data;
    {
        SettingsGame settings(data.path());
        ASSERT_NE(settings.menu, nullptr);
        EXPECT_FALSE(settings.menu->PanelOpen());
        EXPECT_FALSE(settings.Muted());
        EXPECT_EQ(settings.PulsesOfACrash(), 1);

        // The same point is pressed with the panel closed and then open: the first press goes to
        // the game and changes nothing, the second flips the switch.
        EXPECT_TRUE(settings.Click(SettingsGame::SoundSwitch))
            << "a closed panel leaves the press to the game";
        EXPECT_FALSE(settings.Click(SettingsGame::Gear)) << "the gear's press throws no hook";
        ASSERT_TRUE(settings.menu->PanelOpen());
        EXPECT_FALSE(settings.Click(SettingsGame::SoundSwitch));
        EXPECT_FALSE(settings.service().saveData().soundEnabled);
        EXPECT_TRUE(settings.Muted()) << "sound off mutes the master at once";
        EXPECT_FALSE(settings.Click(SettingsGame::VibrationSwitch));
        EXPECT_FALSE(settings.service().saveData().vibrationEnabled);
        EXPECT_EQ(settings.PulsesOfACrash(), 0) << "vibration off: no pulse";
        // This point is on neither switch nor the gear, so it tests the panel's background.
        EXPECT_FALSE(settings.Click({585.0f, 1950.0f})) << "the whole panel keeps presses from the game";
        EXPECT_FALSE(settings.Click(SettingsGame::Gear));
        EXPECT_FALSE(settings.menu->PanelOpen());
        EXPECT_TRUE(settings.Click({540.0f, 1200.0f})) << "the game area is the game's";
    }
    {
        SettingsGame restarted(data.path());
        EXPECT_FALSE(restarted.service().saveData().soundEnabled);
        EXPECT_FALSE(restarted.service().saveData().vibrationEnabled);
        EXPECT_TRUE(restarted.Muted()) << "applied at start-up";
        EXPECT_EQ(restarted.PulsesOfACrash(), 0);
        // Read before the panel has been opened in this run, so the toggles must take their states
        // from the save data at start-up.
        EXPECT_FALSE(restarted.menu->soundToggle->IsOn()) << "the switches show the stored states";
        EXPECT_FALSE(restarted.menu->vibrationToggle->IsOn());

        // The panel has to open first; otherwise the two switch presses would fall through to the
        // game.
        restarted.Click(SettingsGame::Gear);
        restarted.Click(SettingsGame::SoundSwitch);
        restarted.Click(SettingsGame::VibrationSwitch);
        EXPECT_TRUE(restarted.service().saveData().soundEnabled);
        EXPECT_FALSE(restarted.Muted()) << "back at the level the manager started with";
        EXPECT_EQ(restarted.PulsesOfACrash(), 1);
    }
}
