/*
 * Gates the device's pulses on the stored switch, which is read from the save record at each
 * request, so a change takes effect from the next one.
 */
#include "HyperCasual/Vibration/SwitchedVibrator.h"

#include "HyperCasual/Save/SaveDataStore.h"
#include "HyperCasual/Vibration/Vibrator.h"

namespace Velkor::HyperCasual {

bool SwitchedVibrator::HasVibrator() const {
    // Independent of the user's switch: this can be true while VibrationEnabled is false.
    return vibrator_.Enabled();
}

bool SwitchedVibrator::VibrationEnabled() const {
    return saveData_.saveData().vibrationEnabled;
}

void SwitchedVibrator::SetEnableVibration(bool enabled) {
    saveData_.saveData().vibrationEnabled = enabled;
    saveData_.Save();
}

void SwitchedVibrator::VibrateWeak() {
    if (VibrationEnabled()) {
        vibrator_.VibrateWeak();
    }
}

void SwitchedVibrator::VibrateStrong() {
    if (VibrationEnabled()) {
        vibrator_.VibrateStrong();
    }
}

} // namespace Velkor::HyperCasual
