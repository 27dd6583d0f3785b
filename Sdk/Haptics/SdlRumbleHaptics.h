#pragma once

#include "Sdk/Haptics/Haptics.h"

#include <memory>

namespace Sdk {

// Vibration through the rumble motors of an SDL game controller. All SDL calls live in this class.
class SdlRumbleHaptics final : public IHaptics {
public:
    // The first attached controller that can rumble, or none (also when SDL's controller support
    // cannot start).
    static std::unique_ptr<SdlRumbleHaptics> OpenFirstController();
    ~SdlRumbleHaptics() override;

    bool HasVibrator() const override { return true; }
    void Vibrate(std::int64_t milliseconds) override;
    void VibrateDefault() override;

private:
    struct Controller;
    explicit SdlRumbleHaptics(std::unique_ptr<Controller> controller);

    std::unique_ptr<Controller> controller_;
};

} // namespace Sdk
