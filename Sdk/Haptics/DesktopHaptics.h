#pragma once

#include "Sdk/Haptics/Haptics.h"

#include <memory>

namespace Sdk {

// The haptics of this desktop: a rumble controller when one is attached, else no vibrator. Headless
// runs never touch SDL and have no vibrator.
std::unique_ptr<IHaptics> CreateDesktopHaptics(bool headless);

} // namespace Sdk
