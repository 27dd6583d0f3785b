/*
 * Checks that haptic pulses are rate-limited, that a failing device stays contained, and that a
 * saved player setting can switch them off. A fake device records what reaches it, while a
 * test-owned time point replaces the clock, so gaps between requests are exact and no test sleeps.
 * Requests run from SwitchedVibrator through Vibrator to the device, and each layer may drop one
 * on the way; a pulse missing from the fake's list is how a test sees that.
 */
#include "Engine/Core/Scene.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "HyperCasual/Vibration/SwitchedVibrator.h"
#include "HyperCasual/Vibration/Vibrator.h"
#include "Sdk/Haptics/DesktopHaptics.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"
#include "Tests/Support/TempDirectory.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;
using TestSupport::TempDirectory;
using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

namespace {

// Records pulses; "default" pulses are recorded as -1.
class FakeHaptics final : public Sdk::IHaptics {
public:
    explicit FakeHaptics(bool hasVibrator = true) : has(hasVibrator) {}
    bool HasVibrator() const override { return has; }
    void Vibrate(std::int64_t milliseconds) override {
        // Throwing before the push keeps a failed pulse out of the list, so pulses holds only
        // those that got through.
        Fail();
        pulses.push_back(milliseconds);
    }
    void VibrateDefault() override {
        Fail();
        pulses.push_back(-1);
    }

    bool has;
    bool failing = false;
    std::vector<std::int64_t> pulses;

private:
    void Fail() const {
        if (failing) {
            throw std::runtime_error("motor jammed");
        }
    }
};

// A vibrator whose clock the test moves.
struct VibratorFixture : ::testing::Test {
    QuietLog log;
    FakeHaptics haptics;
    TimePoint now{};
    // Declared last because members are built in order and this one takes the three above. The
    // lambda reads now at each request, so a test moves time by adding to it.
    Vibrator vibrator{haptics, log.log, [this] { return now; }};
};

} // namespace

TEST(Vibrator, DefaultsAndTheDevicesAnswer) {
    QuietLog log;
    for (bool has : {true, false}) {
        FakeHaptics haptics(has);
        const Vibrator vibrator(haptics, log.log);
        EXPECT_EQ(vibrator.Enabled(), has);
        EXPECT_EQ(vibrator.AndroidWeakDuration(), 16);
        EXPECT_EQ(vibrator.AndroidStrongDuration(), 125);
        EXPECT_FALSE(vibrator.IosHasOldVibrator());
    }
}

// With times in milliseconds: strong at 0 fires, 100 is too early, weak at 125 fires and restarts
// the gap, default at 249 is 124 after it and dropped, and default at 250 fires. That leaves 125,
// 16 and -1, one gap shared by the three kinds.
TEST_F(VibratorFixture, AtMostOnePulsePerEighthOfASecondAcrossAllKinds) {
    vibrator.VibrateStrong();
    now += 100ms;
    vibrator.VibrateStrong();
    now += 25ms; // 0.125 s after the first: permitted
    vibrator.VibrateWeak();
    vibrator.VibrateStrong(); // at once after the weak one: dropped
    now += 124ms;
    vibrator.VibrateDefault();
    now += 1ms;
    vibrator.VibrateDefault();
    EXPECT_EQ(haptics.pulses, (std::vector<std::int64_t>{125, 16, -1}));
}

TEST(Vibrator, FirstRequestIsPermittedWhateverTheClockReads) {
    QuietLog log;
    for (const TimePoint start : {TimePoint{}, TimePoint::max(), TimePoint::min() + 1ns, TimePoint::min()}) {
        // Built anew for each start, since only a vibrator that has not fired yet takes this path.
        FakeHaptics haptics;
        Vibrator vibrator(haptics, log.log, [start] { return start; });
        vibrator.VibrateWeak(); // never subtracts the "never fired" time from now: no overflow
        EXPECT_EQ(haptics.pulses.size(), 1u) << start.time_since_epoch().count();
    }
}

TEST_F(VibratorFixture, PluginFailuresAreLoggedAndHandedToOnErrorNeverThrown) {
    haptics.failing = true;
    EXPECT_NO_THROW(vibrator.VibrateWeak());
    EXPECT_EQ(log.Messages(Engine::LogType::Exception), (std::vector<std::string>{"motor jammed"}));

    std::vector<std::string> handed;
    vibrator.SetOnError([&](const std::exception& error) { handed.push_back(error.what()); });
    // Moves past the minimum gap, so the second request reaches the motor and is not dropped as
    // too early. The handler was set after the first failure, so it gets one error while the log
    // holds both.
    now += 1s;
    vibrator.VibrateStrong();
    EXPECT_EQ(handed, (std::vector<std::string>{"motor jammed"}));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
}

TEST(Vibrator, InstanceIsTheScenesOneVibratorOverItsHaptics) {
    Engine::Scene scene{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    Vibrator& first = Vibrator::Instance(scene);
    EXPECT_EQ(&first, &Vibrator::Instance(scene));
    EXPECT_FALSE(first.Enabled()) << "no haptics service: no vibrator";

    Engine::Scene withHaptics{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    withHaptics.AddService<Sdk::IHaptics>(std::make_unique<FakeHaptics>(true));
    EXPECT_TRUE(Vibrator::Instance(withHaptics).Enabled());
}

TEST(DesktopHaptics, HeadlessHasNoVibrator) {
    const auto haptics = Sdk::CreateDesktopHaptics(true);
    EXPECT_FALSE(haptics->HasVibrator());
}

TEST(SwitchedVibrator, TheStoredSwitchGatesPulsesAndIsSavedAtOnce) {
    TempDirectory install;
    QuietLog log;
    Engine::Random random(1);
    FakeHaptics haptics;
    TimePoint now{};
    Vibrator vibrator(haptics, log.log, [&now] { return now; });
    {
        // The inner scope destroys the first store and its preferences before the same directory
        // is opened again, so the last check reads what was written to disk.
        Engine::PreferenceStore preferences(install.path(), [](Engine::LogType, const std::string&) {});
        SaveDataStore store(preferences, log.log, random, 250.0f);
        store.Load();
        SwitchedVibrator service(store, vibrator);
        EXPECT_TRUE(service.HasVibrator());
        EXPECT_TRUE(service.VibrationEnabled()) << "on in a new record";

        service.SetEnableVibration(false);
        service.VibrateWeak();
        service.VibrateStrong();
        EXPECT_TRUE(haptics.pulses.empty());
        service.SetEnableVibration(true);
        service.VibrateStrong(); // same instant: the refused requests did not count as fired
        EXPECT_EQ(haptics.pulses, (std::vector<std::int64_t>{125}));
        service.SetEnableVibration(false);
    }
    Engine::PreferenceStore reopened(install.path(), [](Engine::LogType, const std::string&) {});
    SaveDataStore store(reopened, log.log, random, 250.0f);
    ASSERT_TRUE(store.Load());
    // A new record starts with the switch on, so false here can only have come from the saved one.
    EXPECT_FALSE(store.saveData().vibrationEnabled);
}
