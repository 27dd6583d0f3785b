#pragma once

#include <SDL2/SDL.h>
#include <string>

namespace TestSupport {

// A hidden window with a current GL context on SDL's offscreen driver (EGL on Mesa's llvmpipe): the
// GL renderer draws and reads back without a display, with the same pixels an X window gets. One at
// a time per program; it keeps Mesa's driver modules loaded (GlDriverKeepAlive.h).
class OffscreenGlContext {
public:
    enum class Api { DesktopCore33, Es30 };

    explicit OffscreenGlContext(Api api = Api::DesktopCore33);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Why there is no context, when there is none.
    const std::string& error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

} // namespace TestSupport
