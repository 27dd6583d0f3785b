// Added to the sources of each window test program (not to a library: the sanitizer runtime only
// asks for these, so nothing would pull them out of an archive). Mesa's GL driver, D-Bus and SDL
// keep some allocations until the process ends; they are not ours to free. With the driver modules
// kept loaded (KeepGlDriversLoaded) their frames can be named here.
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
