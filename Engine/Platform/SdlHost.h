#pragma once

#include "Engine/Platform/Host.h"

#include <memory>

namespace Engine {

// The desktop host: an SDL2 window with a GL 3.3 core (or GLES 3.0) context, SDL's mouse, touch,
// keyboard and window events, and a frame limiter. All SDL code lives in SdlHost.cpp.
// Works on any SDL video driver with GL: X11 (also under Xvfb with Mesa), Wayland, or the offscreen
// driver (SDL_VIDEODRIVER=offscreen, EGL) for runs without a display.
// Throws std::runtime_error when the window or the context cannot be created.
std::unique_ptr<Host> CreateSdlHost(const HostConfig& config);

} // namespace Engine
