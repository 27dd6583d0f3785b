#pragma once

#include "Engine/Platform/Host.h"

#include <memory>

namespace Engine {

// The browser host of the WebAssembly build: a WebGL 2 (GLES 3.0) context on the page's canvas,
// which fills the viewport at the device's pixel ratio; the page's touch and mouse events; frames
// paced by the browser's animation frames. All browser code lives in WebHost.cpp.
// Throws std::runtime_error when the page has no WebGL 2.
std::unique_ptr<Host> CreateWebHost(const HostConfig& config);

} // namespace Engine
