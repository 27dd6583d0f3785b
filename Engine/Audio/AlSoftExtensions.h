#pragma once

// The OpenAL extensions for loopback devices and output resets. The desktop library has them; the
// browser's OpenAL of the WebAssembly build has neither, and there the in-memory outputs are absent.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#include <AL/efx.h>
#define TARNWICK_AL_SOFT_EXTENSIONS 1
#else
#define TARNWICK_AL_SOFT_EXTENSIONS 0
#endif
