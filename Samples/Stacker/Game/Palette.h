#pragma once

#include "Engine/Render/Color.h"

#include <cstdint>

namespace Stacker {

// The colours of a run: each block a step further round the colour wheel from the run's first hue,
// and a pale sky in the opposite hue that drifts along with the stack.
struct Palette {
    float baseHue = 0.0f;          // 0..1, drawn per run
    float hueStep = 0.04f;         // per block
    float blockSaturation = 0.55f; // 0..1
    float blockValue = 0.95f;
    float skySaturation = 0.22f;
    float skyValue = 0.98f;

    Engine::Color Block(std::int32_t index) const;
    // The pedestal under the stack: a pale, nearly neutral tint of the sky.
    Engine::Color Base() const;
    Engine::Color Sky(std::int32_t index) const;
};

// Hue, saturation and value in 0..1 (hue wraps) to an opaque RGB colour.
Engine::Color FromHsv(float hue, float saturation, float value);

} // namespace Stacker
