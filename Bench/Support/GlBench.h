#pragma once

#include "Engine/Render/Gl/GlRenderer.h"

#include <glm/vec2.hpp>

namespace TestSupport {

// Makes sure a GL 3.3 core context on SDL's offscreen driver is current: made on the first call and
// kept for the whole run. Throws when there is none.
void UseOffscreenGlContext();

// Renders `list` once on `renderer` and waits for the GPU; returns the time that took, in milliseconds.
double TimeGlFrameMs(Engine::GlRenderer& renderer, const Engine::RenderList& list,
                     const Engine::RenderSettings& settings, glm::ivec2 outputSize);

} // namespace TestSupport
