#pragma once

#include "Engine/Core/Log.h"

namespace Sdk {

// The local SDKs write through the engine's log sink, always on the main thread (messages from
// background work arrive through the main-thread queue). The older name for it, still used by the
// review service's header.
using SdkLog = Engine::LogSink;

} // namespace Sdk
