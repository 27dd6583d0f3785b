#pragma once

// GCC names AddressSanitizer builds by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TARNWICK_ADDRESS_SANITIZER
#define TARNWICK_ADDRESS_SANITIZER 0
#endif

namespace Engine {

// Whether this build runs under AddressSanitizer (what pools and early exits step aside for).
inline constexpr bool kAddressSanitizer = TARNWICK_ADDRESS_SANITIZER != 0;

} // namespace Engine
