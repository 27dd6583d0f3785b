#pragma once

#include "Engine/Render/Color.h"

namespace Engine {

// The world around the level for one frame: a sky that fades from `horizon` to `zenith` above and
// to `ground` below the horizon, drawn behind everything, and distance fog that blends surfaces into
// the sky colour behind them (fully from `fogEnd` units on, starting at `fogStart`), so far geometry
// melts into the sky rather than ending at a line. `surfaceDetail` is the strength (0 none) of a
// faint world-space pattern on large surfaces that lets speed read against them.
struct EnvironmentView {
    Color zenith{0.33f, 0.55f, 0.86f, 1.0f};
    Color horizon{0.80f, 0.88f, 0.96f, 1.0f};
    Color ground{0.55f, 0.60f, 0.66f, 1.0f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    float surfaceDetail = 0.0f;
};

} // namespace Engine
