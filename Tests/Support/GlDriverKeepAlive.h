#pragma once

namespace TestSupport {

// Mesa keeps some allocations until the process ends, inside driver modules that are unloaded when
// the GL context goes; the leak check, run later, then cannot tell whose they are. Called once a GL
// context exists, this keeps those modules loaded for the rest of the process, so that the leak
// suppressions that come with it (GlDriverKeepAlive.cpp) can name them; our own leaks are still
// reported.
void KeepGlDriverModulesLoaded();

} // namespace TestSupport
