/*
 * Checks the generated primitive meshes for winding, size and facing, and the parser that turns
 * names into shape types. One parameterized test runs for each listed shape, taking the type and
 * expected extent from a PrimitiveCase, while ShapeName supplies the readable suffix of the test's
 * name. The name parser and the quad's facing have tests of their own.
 */
#include "Engine/Render/MeshPrimitives.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    glm::vec3 size; // expected extent of the bounds
};

class MeshPrimitivesTest : public ::testing::TestWithParam<PrimitiveCase> {};

// The enum value indexes the array, so the names must stay in the order of PrimitiveType's values;
// a new shape needs its name here as well as its case below.
std::string ShapeName(const ::testing::TestParamInfo<PrimitiveCase>& info) {
    constexpr std::array<const char*, 6> kNames{"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    return kNames[static_cast<std::size_t>(info.param.type)];
}

// Back-face culling and lighting both rely on every triangle facing out, along its normals.
TEST_P(MeshPrimitivesTest, TrianglesFaceOutAndBoundsMatchTheNominalSize) {
    const Mesh mesh = CreatePrimitive(GetParam().type);
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.indices().size() % 3, 0u);
    const auto& v = mesh.vertices();
    for (std::size_t i = 0; i < mesh.indices().size(); i += 3) {
        const Vertex& a = v[mesh.indices()[i]];
        const Vertex& b = v[mesh.indices()[i + 1]];
        const Vertex& c = v[mesh.indices()[i + 2]];
        // The cross product follows the index order, so swapping two indices flips its sign. A
        // triangle without area gives zero and fails too, which rules out collapsed triangles at
        // the poles of round shapes.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
    const glm::vec3 size = mesh.bounds().size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-4f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-4f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-2f); // round shapes reach their full depth only at a seam
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshPrimitivesTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}}),
                         ShapeName);

// Matching is case-sensitive: "cube" gives nullopt although "Cube" names a shape.
TEST(MeshPrimitivesNames, ParseKnownNamesOnly) {
    EXPECT_EQ(ParsePrimitiveType("Capsule"), PrimitiveType::Capsule);
    EXPECT_EQ(ParsePrimitiveType("cube"), std::nullopt);
    EXPECT_EQ(ParsePrimitiveType(""), std::nullopt);
}

TEST(MeshPrimitivesFacing, QuadFacesACameraLookingAlongZ) {
    const Mesh quad = CreateQuad(1.0f, 1.0f);
    for (const Vertex& vertex : quad.vertices()) {
        EXPECT_EQ(vertex.normal, glm::vec3(0, 0, -1));
    }
}

} // namespace
} // namespace Engine
