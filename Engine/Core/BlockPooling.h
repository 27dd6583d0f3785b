#pragma once

// GCC names AddressSanitizer builds by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_POOLS_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_POOLS_BLOCKS 0
#endif
#endif
#ifndef TARNWICK_POOLS_BLOCKS
#define TARNWICK_POOLS_BLOCKS 1
#endif

namespace Engine {

// Whether the engine's block pools hand out their own blocks. Sanitizer builds make none: every
// block comes from the heap, where AddressSanitizer guards it and sees a use after a free.
inline constexpr bool kPoolsBlocks = TARNWICK_POOLS_BLOCKS != 0;

} // namespace Engine
