#pragma once

#include <SDL2/SDL.h>
#include <string>

namespace RenderTest {

// A hidden window with a current GL context on SDL's offscreen driver (EGL on Mesa's llvmpipe): the
// GL renderer draws and reads back without a display, with the same pixels an X window gets. One
// per test program.
class GlTestContext {
public:
    enum class Api { DesktopCore33, Es30 };

    explicit GlTestContext(Api api = Api::DesktopCore33);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

} // namespace RenderTest
