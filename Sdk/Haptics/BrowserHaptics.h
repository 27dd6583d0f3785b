#pragma once

#include "Sdk/Haptics/Haptics.h"

#include <memory>

namespace Sdk {

// The haptics of a phone's browser: the page's vibration call where the browser has one (most
// Android browsers), else no vibrator.
std::unique_ptr<IHaptics> CreateBrowserHaptics();

} // namespace Sdk
