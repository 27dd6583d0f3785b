#include "Engine/Render/GltfMesh.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// One triangle facing glTF's +z, offset by its node to x = 2, with the buffer embedded.
constexpr const char* kTriangle = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
  "buffers": [{"byteLength": 80, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAABAAIAAAA="}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 36},
    {"buffer": 0, "byteOffset": 72, "byteLength": 6}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ]
})";

TEST(GltfMeshTest, ImportsIntoThisWorldsAxesWithOutwardWinding) {
    const auto path = std::filesystem::temp_directory_path() / "tarnwick_triangle.gltf";
    std::ofstream(path) << kTriangle;
    std::string error;
    const std::optional<Mesh> mesh = LoadGltfMesh(path, &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->indices().size(), 3u);
    // glTF's +x is this world's -x: the node's offset and the triangle land on the negative side.
    EXPECT_FLOAT_EQ(mesh->bounds().max.x, -2.0f);
    EXPECT_FLOAT_EQ(mesh->bounds().min.x, -3.0f);
    const auto& v = mesh->vertices();
    const auto& i = mesh->indices();
    const glm::vec3 face =
        glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_GT(glm::dot(face, v[i[0]].normal), 0.0f) << "winding still agrees with the normal";
    EXPECT_EQ(v[0].normal, glm::vec3(0, 0, 1));
}

TEST(GltfMeshTest, MissingFileSaysWhy) {
    std::string error;
    EXPECT_FALSE(LoadGltfMesh("/nonexistent/model.glb", &error));
    EXPECT_NE(error.find("model.glb"), std::string::npos);
}

// Files whose indices, counts and offsets name what is not there once read past their buffers,
// followed a node cycle without end or drew vertices that do not exist (the fuzz corpus keeps them).
TEST(GltfMeshTest, FilesNamingWhatIsNotThereAreRefusedWithTheReason) {
    const std::filesystem::path corpus =
        std::filesystem::path(TARNWICK_SOURCE_DIR) / "Tests/Fuzz/Corpus/GltfMesh";
    const std::pair<const char*, const char*> cases[] = {
        {"buffer-view-out-of-range.gltf", "names buffer view 7"},
        {"attribute-out-of-range.gltf", "names accessor 99"},
        {"count-past-its-buffer.gltf", "reaches past the end of its buffer"},
        {"offset-wraps.gltf", "reaches past the end of its buffer"},
        {"node-cycle.gltf", "reached twice"},
        {"index-past-the-vertices.gltf", "index 7 past the primitive's 3 vertices"},
    };
    for (const auto& [file, reason] : cases) {
        std::string error;
        EXPECT_FALSE(LoadGltfMesh(corpus / file, &error)) << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

} // namespace
} // namespace Engine
