#include "Tests/Support/GlDriverKeepAlive.h"

#include <array>
#include <cstddef>
#include <dlfcn.h>
#include <link.h>
#include <string_view>

namespace TestSupport {

void KeepGlDriverModulesLoaded() {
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

} // namespace TestSupport

// The leak check's suppressions for the modules kept loaded above, and for the system libraries of a
// window (D-Bus, X11, SDL) that keep allocations until the process ends: not ours to free. They sit
// in this file on purpose: the sanitizer runtime only asks for them, so nothing would pull them out
// of the archive by themselves, while every program that keeps the modules loaded links this object.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libX11.so\n"
           "leak:libSDL2\n";
}
