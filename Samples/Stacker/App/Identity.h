#pragma once

#include "Engine/Platform/AppIdentity.h"

namespace Stacker {

// Stacker as the engine sees it: its name, its data folder and its content (its own, the layer's,
// then the sounds made at build time).
Engine::AppIdentity StackerIdentity();

} // namespace Stacker
