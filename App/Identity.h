#pragma once

#include "Engine/Platform/AppIdentity.h"

// Tarnwick as the engine sees it: its name, its data folder and its content (the game's, then the
// casual-game layer's, then the sounds the build synthesises).
Engine::AppIdentity TarnwickIdentity();
