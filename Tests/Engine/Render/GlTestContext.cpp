#include "GlTestContext.h"

#include <array>
#include <dlfcn.h>
#include <link.h>
#include <string_view>

namespace RenderTest {

namespace {

// Mesa keeps some allocations until the process ends, inside driver modules that are unloaded before
// the leak check runs, so the check cannot tell whose they are. Keeping those modules loaded lets the
// suppressions below name them; our own leaks are still reported.
void KeepDriverModulesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            constexpr std::array<std::string_view, 6> drivers{"gallium",  "_dri.so",  "libLLVM",
                                                              "EGL_mesa", "GLX_mesa", "libglapi"};
            for (const std::string_view driver : drivers) {
                if (name.find(driver) != std::string_view::npos) {
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                }
            }
            return 0;
        },
        nullptr);
}

} // namespace

GlTestContext::GlTestContext(Api api) {
    const bool es = api == Api::Es30;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    window_ = SDL_CreateWindow("render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = std::string("window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("GL context: ") + SDL_GetError();
        return;
    }
    KeepDriverModulesLoaded();
}

GlTestContext::~GlTestContext() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace RenderTest

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libSDL2\n";
}
