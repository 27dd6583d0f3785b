#pragma once

#include <glm/vec3.hpp>

namespace Engine {

// The world is y up, +z forward, +x right (left-handed); OpenAL is right-handed looking down -z.
// Mirroring z maps one onto the other, so +x stays on the listener's right.
inline glm::vec3 ToOpenAl(const glm::vec3& world) {
    return {world.x, world.y, -world.z};
}

} // namespace Engine
