#pragma once

#include "Engine/Core/AddressSanitizer.h"

namespace Engine {

// Whether the engine's block pools hand out their own blocks. Sanitizer builds make none: every
// block comes from the heap, where AddressSanitizer guards it and sees a use after a free.
inline constexpr bool kPoolsBlocks = !kAddressSanitizer;

} // namespace Engine
