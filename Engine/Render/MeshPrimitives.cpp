/*
 * Builds the basic shapes as indexed triangle meshes. Each Create function feeds positions,
 * outward normals and texture coordinates to a MeshBuilder, directly or through AddGrid, then
 * joins the returned indices into quads or triangles. The builder derives the winding from the
 * normals, so a shape may list its corners in either direction but must supply correct normals
 * first. Spheres and capsules share one surface routine that differs only in a repeated equator
 * ring.
 */
#include "Engine/Render/MeshPrimitives.h"

#include <array>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <utility>

namespace Engine {

namespace {

// Collects vertices and triangles; every triangle is wound so that it faces along its vertices'
// normals, which keeps the winding rule in one place for all shapes.
class MeshBuilder {
public:
    // The returned index is the vertex's place in the list and stays valid because vertices are
    // only appended. Corners that need different normals or texture coordinates have to be added
    // separately.
    std::uint32_t Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        vertices_.push_back(Vertex{position, normal, uv, glm::vec4(1.0f)});
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }

    // Flips the triangle when its face normal points against the sum of its vertex normals. For
    // a=(0,0,0), b=(1,0,0), c=(0,0,1) the cross product is (0,-1,0); with normals of (0,1,0) the
    // dot product is -3, so b and c swap and the face points up.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 pa = vertices_[a].position;
        const glm::vec3 faceNormal = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
        // This compares a squared length, so it drops triangles whose cross product is shorter
        // than 1e-7. Legs of 0.0001 at a right angle give 1e-8 and are dropped too, which limits
        // how finely a tiny shape can be divided.
        if (glm::dot(faceNormal, faceNormal) < 1e-14f) {
            return; // degenerate (the poles of a sphere)
        }
        // Only the sign of the dot product matters, so neither vector is normalised.
        const glm::vec3 wanted = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
        if (glm::dot(faceNormal, wanted) < 0.0f) {
            std::swap(b, c);
        }
        indices_.insert(indices_.end(), {a, b, c});
    }

    // The corners must follow the outline, since the split runs along a-c. Each half is checked on
    // its own, so a quad collapsed at a pole still yields its one real triangle.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Moves the lists out, so a builder makes one mesh.
    Mesh Build() { return Mesh(std::move(vertices_), std::move(indices_)); }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// A grid of (rows + 1) x (columns + 1) vertices from `vertex(row, column)`, joined by quads.
template <class MakeVertex>
void AddGrid(MeshBuilder& builder, int rows, int columns, MakeVertex vertex) {
    std::vector<std::uint32_t> ids;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            ids.push_back(vertex(row, column));
        }
    }
    const auto at = [&](int row, int column) {
        // Vertices are stored row by row with columns + 1 in each: with 24 columns, row 2, column
        // 3 is entry 2 * 25 + 3 = 53.
        return ids[static_cast<std::size_t>(row * (columns + 1) + column)];
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            builder.Quad(at(row, column), at(row + 1, column), at(row + 1, column + 1), at(row, column + 1));
        }
    }
}

// Sphere-like surface: rings from the top pole (0) to the bottom pole (rings); the upper half is
// raised and the lower half lowered by `halfStretch`, which turns a sphere into a capsule.
void AddRoundSurface(MeshBuilder& builder, float radius, float halfStretch, int segments, int rings) {
    const bool stretched = halfStretch > 0.0f;
    const int half = rings / 2;
    // A capsule repeats the equator ring so that the straight band between the caps is one row.
    const int rows = stretched ? rings + 1 : rings;
    AddGrid(builder, rows, segments, [&](int row, int column) {
        int ring = row;
        float offset = 0.0f;
        if (stretched) {
            // With 16 rings, half is 8 and there are 17 rows: row 8 is ring 8 raised, row 9 is
            // ring 8 again but lowered, and row 17 ends on ring 16. The quads between rows 8 and 9
            // form the straight band.
            ring = row <= half ? row : row - 1;
            offset = row <= half ? halfStretch : -halfStretch;
        }
        const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        // The last column lands on the same place as column 0 but carries u = 1 instead of 0, so
        // the texture closes at the seam without running backwards across one segment.
        const float phi = glm::two_pi<float>() * static_cast<float>(column) / static_cast<float>(segments);
        const glm::vec3 normal(std::sin(theta) * std::cos(phi), std::cos(theta),
                               std::sin(theta) * std::sin(phi));
        // v follows the row and not the ring, otherwise both equator rows would share one v and
        // the band would smear a single texture line.
        const glm::vec2 uv(static_cast<float>(column) / static_cast<float>(segments),
                           1.0f - static_cast<float>(row) / static_cast<float>(rows));
        return builder.Add(normal * radius + glm::vec3(0.0f, offset, 0.0f), normal, uv);
    });
}

} // namespace

Mesh CreateBox(const glm::vec3& size) {
    MeshBuilder builder;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
        {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
    }};
    for (const auto& [normal, u, v] : faces) {
        std::array<std::uint32_t, 4> ids{};
        const std::array<glm::vec2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (std::size_t i = 0; i < 4; ++i) {
            // The axes are unit vectors, so scaling by the half size per component places the
            // corner. For size (2,4,6), the +x face's first corner is (1,-1,-1) * (1,2,3) =
            // (1,-2,-3). Each face adds its own four vertices to keep its normal flat.
            const glm::vec3 position = (normal + u * corners[i].x + v * corners[i].y) * h;
            ids[i] = builder.Add(position, normal, (corners[i] + 1.0f) * 0.5f);
        }
        builder.Quad(ids[0], ids[1], ids[2], ids[3]);
    }
    return builder.Build();
}

Mesh CreateSphere(float radius, int segments, int rings) {
    MeshBuilder builder;
    AddRoundSurface(builder, radius, 0.0f, segments, rings);
    return builder.Build();
}

Mesh CreateCapsule(float radius, float height, int segments, int rings) {
    MeshBuilder builder;
    // The height includes both caps: height 2 with radius 0.5 leaves a half stretch of 0.5. A
    // height below twice the radius clamps to 0 and gives a plain sphere. An odd ring count goes
    // up by one, 15 to 16, because the split needs a ring exactly on the equator.
    AddRoundSurface(builder, radius, std::max(0.0f, height * 0.5f - radius), segments, rings + rings % 2);
    return builder.Build();
}

Mesh CreateCylinder(float radius, float height, int segments) {
    MeshBuilder builder;
    const float halfHeight = height * 0.5f;
    const auto around = [segments](int column) {
        const float phi = glm::two_pi<float>() * static_cast<float>(column) / static_cast<float>(segments);
        return glm::vec3(std::cos(phi), 0.0f, std::sin(phi));
    };
    AddGrid(builder, 1, segments, [&](int row, int column) {
        const glm::vec3 normal = around(column);
        const float y = row == 0 ? halfHeight : -halfHeight;
        return builder.Add(
            normal * radius + glm::vec3(0, y, 0), normal,
            glm::vec2(static_cast<float>(column) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f));
    });
    // The caps add their own rim vertices instead of reusing the side's, whose normals point
    // outward rather than along y.
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 normal(0.0f, side, 0.0f);
        const std::uint32_t centre = builder.Add(normal * halfHeight, normal, glm::vec2(0.5f));
        std::uint32_t previous = 0;
        for (int column = 0; column <= segments; ++column) {
            const glm::vec3 direction = around(column);
            const std::uint32_t rim =
                builder.Add(direction * radius + normal * halfHeight, normal,
                            glm::vec2(0.5f) + glm::vec2(direction.x, direction.z) * 0.5f);
            // The first rim vertex only starts the fan, so segments + 1 rim vertices give one
            // triangle per segment.
            if (column > 0) {
                builder.Triangle(centre, previous, rim);
            }
            previous = rim;
        }
    }
    return builder.Build();
}

Mesh CreatePlane(float width, float depth, int subdivisions) {
    MeshBuilder builder;
    // The count is a divisor, so it must be at least 1. With width 10 and 10 subdivisions, column
    // 3 has u = 0.3 and x = (0.3 - 0.5) * 10 = -2.
    const float step = 1.0f / static_cast<float>(subdivisions);
    AddGrid(builder, subdivisions, subdivisions, [&](int row, int column) {
        const glm::vec2 uv(static_cast<float>(column) * step, static_cast<float>(row) * step);
        return builder.Add(glm::vec3((uv.x - 0.5f) * width, 0.0f, (uv.y - 0.5f) * depth), glm::vec3(0, 1, 0),
                           uv);
    });
    return builder.Build();
}

Mesh CreateQuad(float width, float height) {
    MeshBuilder builder;
    const glm::vec3 normal(0, 0, -1);
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    // C++ leaves the order in which these Add calls run open, so the vertex order may vary; each
    // returned index still reaches its own corner.
    builder.Quad(builder.Add({-w, -h, 0}, normal, {0, 0}), builder.Add({w, -h, 0}, normal, {1, 0}),
                 builder.Add({w, h, 0}, normal, {1, 1}), builder.Add({-w, h, 0}, normal, {0, 1}));
    return builder.Build();
}

Mesh CreatePrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return CreateBox(glm::vec3(1.0f));
    case PrimitiveType::Sphere:
        return CreateSphere(0.5f);
    case PrimitiveType::Capsule:
        return CreateCapsule(0.5f, 2.0f);
    case PrimitiveType::Cylinder:
        return CreateCylinder(0.5f, 2.0f);
    case PrimitiveType::Plane:
        return CreatePlane(10.0f, 10.0f);
    case PrimitiveType::Quad:
        return CreateQuad(1.0f, 1.0f);
    }
    // Reached only by a value cast from outside the enumerators, which gives an empty mesh.
    return {};
}

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> names{{
        {"Cube", PrimitiveType::Cube},
        {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder},
        {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad},
    }};
    // The match is exact and case-sensitive: "cube" finds nothing.
    for (const auto& [text, type] : names) {
        if (text == name) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace Engine
