#pragma once

#include "HyperCasual/Vibration/IVibrator.h"

namespace Velkor::HyperCasual {

class SaveDataStore;
class Vibrator;

// The system service's vibration: the device's vibrator, fired only while the switch stored in the
// save record is on. Setting the switch saves the record at once.
class SwitchedVibrator final : public IVibrator {
public:
    // Both must outlive this object.
    SwitchedVibrator(SaveDataStore& saveData, Vibrator& vibrator)
        : saveData_(saveData), vibrator_(vibrator) {}

    bool HasVibrator() const override;
    bool VibrationEnabled() const override;
    void SetEnableVibration(bool enabled) override;
    void VibrateWeak() override;
    void VibrateStrong() override;

private:
    SaveDataStore& saveData_;
    Vibrator& vibrator_;
};

} // namespace Velkor::HyperCasual
