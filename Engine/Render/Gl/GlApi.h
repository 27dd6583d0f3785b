#pragma once

// The GL entry points: through libepoxy on the desktop (GL 3.3 core or GLES 3.0, found at run
// time), and the browser's WebGL 2 (GLES 3.0) in the WebAssembly build.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Engine {

// Whether the current context is desktop GL rather than GLES.
inline bool GlContextIsDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

} // namespace Engine
