#pragma once

#include <glm/vec4.hpp>

namespace Engine {

// An RGBA colour with components in 0..1; alpha 1 is opaque. GLM's vec4 reads as .r .g .b .a.
using Color = glm::vec4;

} // namespace Engine
