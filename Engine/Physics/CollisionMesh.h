#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

// Triangle geometry for a MeshCollider: positions in the object's local frame and three indices per
// triangle. Triangles wind so that cross(b - a, c - a) points out of the surface (as render meshes
// do); ray casts hit the outer side only.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }

    // Content may give a collision mesh as a data file of these two fields.
    template <class V>
    void Fields(V& v) {
        v("vertices", vertices);
        v("indices", indices);
    }
};

} // namespace Engine
