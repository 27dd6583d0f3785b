#pragma once

namespace Velkor::HyperCasual {

// Short haptic feedback for the game's controls, behind the user's vibration switch.
class IVibrator {
public:
    virtual ~IVibrator() = default;

    virtual bool HasVibrator() const = 0;
    virtual bool VibrationEnabled() const = 0;
    virtual void SetEnableVibration(bool enabled) = 0;
    virtual void VibrateWeak() = 0;
    virtual void VibrateStrong() = 0;
};

} // namespace Velkor::HyperCasual
