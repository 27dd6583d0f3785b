/*
 * Each SetData or Refill ends in DataChanged, which recomputes the bounds from nothing and raises
 * the version that GPU caches compare.
 */
#include "Engine/Render/Mesh.h"

namespace Engine {

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    DataChanged();
}

void Mesh::DataChanged() {
    bounds_ = Bounds{};
    for (const Vertex& vertex : vertices_) {
        bounds_.Encapsulate(vertex.position);
    }
    ++version_;
}

} // namespace Engine
