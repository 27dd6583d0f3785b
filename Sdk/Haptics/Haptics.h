#pragma once

#include <cstdint>

namespace Sdk {

// The device's vibration motor. The answer of HasVibrator is fixed for the device's lifetime.
class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual bool HasVibrator() const = 0;
    // Starts one pulse; does nothing without a vibrator. Throws std::runtime_error when the device
    // refuses.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // The platform's standard pulse; same rules.
    virtual void VibrateDefault() = 0;
};

// A device that cannot vibrate (headless runs, desktops without a rumble controller).
class NoHaptics final : public IHaptics {
public:
    bool HasVibrator() const override { return false; }
    void Vibrate(std::int64_t) override {}
    void VibrateDefault() override {}
};

} // namespace Sdk
