#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {
class Log;
class Scene;
} // namespace Engine

namespace Sdk {
class IHaptics;
}

namespace Velkor::HyperCasual {

// The device's vibrator for the whole run: fixed weak and strong pulse lengths, at most one
// vibration per 0.125 s (requests in between are dropped), and errors of the haptics plug-in logged
// and handed to OnError instead of reaching the caller.
class Vibrator {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using ErrorHandler = std::function<void(const std::exception&)>;

    static constexpr std::chrono::milliseconds minInterval{125};

    // The scene's vibrator, created on first use over the scene's Sdk::IHaptics service (a device
    // without one has no vibrator).
    static Vibrator& Instance(Engine::Scene& scene);

    // `haptics` and `log` must outlive the vibrator. Asks once whether the device has a vibrator.
    Vibrator(Sdk::IHaptics& haptics, Engine::Log& log, Clock clock = std::chrono::steady_clock::now);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    std::int32_t AndroidWeakDuration() const { return androidWeakDuration_; }
    void SetAndroidWeakDuration(std::int32_t milliseconds) { androidWeakDuration_ = milliseconds; }
    std::int32_t AndroidStrongDuration() const { return androidStrongDuration_; }
    void SetAndroidStrongDuration(std::int32_t milliseconds) { androidStrongDuration_ = milliseconds; }
    // Settings for phones with the older vibrator of another platform; stored, not used here.
    bool IosOldVibratorReplacementEnabled() const { return iosOldVibratorReplacementEnabled_; }
    void SetIosOldVibratorReplacementEnabled(bool value) { iosOldVibratorReplacementEnabled_ = value; }
    bool IosHasOldVibrator() const { return iosHasOldVibrator_; }
    void SetIosHasOldVibrator(bool value) { iosHasOldVibrator_ = value; }
    const ErrorHandler& OnError() const { return onError_; }
    void SetOnError(ErrorHandler handler) { onError_ = std::move(handler); }

    void VibrateWeak();
    void VibrateStrong();
    void VibrateDefault();
    // The engine's handheld vibration (the platform's standard pulse); its errors are not caught.
    void VibrateEngineApi();

    // True, and the time recorded, when the last permitted vibration is at least minInterval ago.
    bool CheckInterval();
    // Logs `error` as an exception, then hands it to OnError if set.
    void OnErrorInner(const std::exception& error);

private:
    template <class Fire>
    void FireChecked(Fire fire);

    Sdk::IHaptics& haptics_;
    Engine::Log& log_;
    Clock clock_;
    bool enabled_;
    std::int32_t androidWeakDuration_ = 16;
    std::int32_t androidStrongDuration_ = 125;
    bool iosOldVibratorReplacementEnabled_ = false;
    bool iosHasOldVibrator_ = false;
    ErrorHandler onError_;
    // The earliest representable time: never fired. CheckInterval never subtracts it from now, which
    // would overflow.
    std::chrono::steady_clock::time_point lastFireTime_ = std::chrono::steady_clock::time_point::min();
};

} // namespace Velkor::HyperCasual
