/*
 * Prefers a controller that can rumble and otherwise returns an object that does nothing, so
 * callers need no null check.
 */
#include "Sdk/Haptics/DesktopHaptics.h"

#include "Sdk/Haptics/SdlRumbleHaptics.h"

namespace Sdk {

std::unique_ptr<IHaptics> CreateDesktopHaptics(bool headless) {
    if (!headless) {
        if (auto controller = SdlRumbleHaptics::OpenFirstController()) {
            return controller;
        }
    }
    return std::make_unique<NoHaptics>();
}

} // namespace Sdk
