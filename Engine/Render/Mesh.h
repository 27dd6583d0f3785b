#pragma once

#include "Engine/Math/Bounds.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

// One vertex as the GPU takes it: position, normal, texture coordinate and a colour that multiplies
// the material's (white for plain meshes; particles and trails colour their own vertices).
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// Triangle geometry on the CPU. A GPU back end uploads it on first use and again whenever
// `version()` changes, so dynamic meshes (ropes, trails, particles) just call SetData each frame.
// Triangles wind so that cross(b - a, c - a) points out of the surface; in this world's left-handed
// axes (x right, y up, z forward) that reads clockwise when seen from outside.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
        SetData(std::move(vertices), std::move(indices));
    }
    // A copy is a different mesh for the GPU caches.
    Mesh(const Mesh& other) : vertices_(other.vertices_), indices_(other.indices_), bounds_(other.bounds_) {}
    Mesh& operator=(const Mesh& other) {
        if (this != &other) {
            vertices_ = other.vertices_;
            indices_ = other.indices_;
            bounds_ = other.bounds_;
            ++version_;
        }
        return *this;
    }

    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // Empties the mesh and keeps its storage for the next Refill.
    void Clear() {
        Refill([](std::vector<Vertex>&, std::vector<std::uint32_t>&) {});
    }
    // Makes room for this many vertices and indices ahead of the first Refill, for meshes that must
    // not allocate when they first fill (pooled effects).
    void Reserve(std::size_t vertexCount, std::size_t indexCount) {
        vertices_.reserve(vertexCount);
        indices_.reserve(indexCount);
    }
    // Rebuilds the mesh in its own storage, so that a mesh remade every frame stops allocating once
    // it has reached its size: `fill(vertices, indices)` appends to the emptied lists.
    template <class Fill>
    void Refill(Fill&& fill) {
        vertices_.clear();
        indices_.clear();
        fill(vertices_, indices_);
        DataChanged();
    }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }
    bool empty() const { return indices_.empty(); }

    std::uint64_t version() const { return version_; }
    // Expires when the mesh is destroyed; GPU caches watch it to free their copy.
    std::weak_ptr<const bool> lifetime() const { return lifetime_; }

private:
    void DataChanged();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

} // namespace Engine
