#pragma once

namespace Engine {

// SIGTERM, SIGINT and SIGHUP end a run the way a quit does: the handler only raises a flag, and the
// frame loop, which reads it every frame, stops and leaves through the clean path (quit listeners,
// teardown). The executable installs the handlers once, before its runtime.
void InstallQuitSignalHandlers();
bool QuitSignalReceived();

} // namespace Engine
