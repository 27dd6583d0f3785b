/*
 * Builds a GL context on a hidden SDL window step by step, stopping at the first failure with its
 * reason kept in error_. The destructor deletes the context before its window and skips what was
 * never created.
 */
#include "Tests/Support/OffscreenGlContext.h"

#include "Tests/Support/GlDriverKeepAlive.h"

namespace TestSupport {

OffscreenGlContext::OffscreenGlContext(Api api) {
    const bool es = api == Api::Es30;
    // Has to precede the video initialisation, which is when SDL picks its driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes while creating the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    window_ = SDL_CreateWindow("offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = std::string("window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("GL context: ") + SDL_GetError();
        return;
    }
    KeepGlDriverModulesLoaded();
}

OffscreenGlContext::~OffscreenGlContext() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace TestSupport
