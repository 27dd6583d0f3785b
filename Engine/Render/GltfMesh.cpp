#include "Engine/Render/GltfMesh.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

namespace Engine {

namespace {

// Element `index` of a float accessor with `components` components; zeros past its end.
glm::vec4 ReadFloats(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::size_t index,
                     int components) {
    glm::vec4 value(0.0f);
    if (accessor.bufferView < 0 || accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        index >= accessor.count) {
        return value;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    const std::size_t stride =
        view.byteStride != 0 ? view.byteStride : sizeof(float) * static_cast<std::size_t>(components);
    const std::size_t offset = view.byteOffset + accessor.byteOffset + stride * index;
    if (offset + sizeof(float) * static_cast<std::size_t>(components) > buffer.data.size()) {
        return value;
    }
    std::memcpy(glm::value_ptr(value), buffer.data.data() + offset,
                sizeof(float) * static_cast<std::size_t>(components));
    return value;
}

std::uint32_t ReadIndex(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::size_t index) {
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    const std::size_t size = static_cast<std::size_t>(
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType)));
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : size;
    const std::size_t offset = view.byteOffset + accessor.byteOffset + stride * index;
    if (offset + size > buffer.data.size()) {
        return 0;
    }
    const unsigned char* at = buffer.data.data() + offset;
    switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value = 0;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    default: {
        std::uint32_t value = 0;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    }
}

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::dmat4 matrix = glm::make_mat4(node.matrix.data());
        return glm::mat4(matrix);
    }
    glm::mat4 matrix(1.0f);
    if (node.translation.size() == 3) {
        matrix = glm::translate(matrix, glm::vec3(glm::make_vec3(node.translation.data())));
    }
    if (node.rotation.size() == 4) {
        const glm::quat rotation(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        matrix *= glm::mat4_cast(rotation);
    }
    if (node.scale.size() == 3) {
        matrix = glm::scale(matrix, glm::vec3(glm::make_vec3(node.scale.data())));
    }
    return matrix;
}

void AddMesh(const tinygltf::Model& model, const tinygltf::Mesh& mesh, const glm::mat4& matrix,
             std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        const auto position = primitive.attributes.find("POSITION");
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES || position == primitive.attributes.end()) {
            continue;
        }
        const tinygltf::Accessor& positions = model.accessors[static_cast<std::size_t>(position->second)];
        const auto normalIt = primitive.attributes.find("NORMAL");
        const auto uvIt = primitive.attributes.find("TEXCOORD_0");
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t i = 0; i < positions.count; ++i) {
            Vertex vertex;
            vertex.position =
                glm::vec3(matrix * glm::vec4(glm::vec3(ReadFloats(model, positions, i, 3)), 1.0f));
            if (normalIt != primitive.attributes.end()) {
                const glm::vec3 normal(
                    ReadFloats(model, model.accessors[static_cast<std::size_t>(normalIt->second)], i, 3));
                vertex.normal = glm::normalize(normalMatrix * normal);
            }
            if (uvIt != primitive.attributes.end()) {
                // glTF's v runs down the image; textures here keep rows bottom up.
                const glm::vec2 uv(
                    ReadFloats(model, model.accessors[static_cast<std::size_t>(uvIt->second)], i, 2));
                vertex.uv = glm::vec2(uv.x, 1.0f - uv.y);
            }
            // Mirror into this world's axes.
            vertex.position.x = -vertex.position.x;
            vertex.normal.x = -vertex.normal.x;
            vertices.push_back(vertex);
        }
        std::vector<std::uint32_t> local;
        if (primitive.indices >= 0) {
            const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(primitive.indices)];
            for (std::size_t i = 0; i < accessor.count; ++i) {
                local.push_back(ReadIndex(model, accessor, i));
            }
        } else {
            for (std::uint32_t i = 0; i < positions.count; ++i) {
                local.push_back(i);
            }
        }
        // The mirror flips the winding; swapping two corners turns it outward again.
        for (std::size_t i = 0; i + 2 < local.size(); i += 3) {
            indices.insert(indices.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
        }
    }
}

void AddNode(const tinygltf::Model& model, int nodeIndex, const glm::mat4& parent,
             std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, int depth) {
    if (nodeIndex < 0 || static_cast<std::size_t>(nodeIndex) >= model.nodes.size() || depth > 64) {
        return;
    }
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(nodeIndex)];
    const glm::mat4 matrix = parent * NodeMatrix(node);
    if (node.mesh >= 0 && static_cast<std::size_t>(node.mesh) < model.meshes.size()) {
        AddMesh(model, model.meshes[static_cast<std::size_t>(node.mesh)], matrix, vertices, indices);
    }
    for (int child : node.children) {
        AddNode(model, child, matrix, vertices, indices, depth + 1);
    }
}

} // namespace

std::optional<Mesh> LoadGltfMesh(const std::filesystem::path& path, std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string message;
    std::string warning;
    const bool binary = path.extension() == ".glb";
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &message, &warning, path.string())
                               : loader.LoadASCIIFromFile(&model, &message, &warning, path.string());
    if (!loaded) {
        if (error != nullptr) {
            *error = path.string() + ": " + message;
        }
        return std::nullopt;
    }
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
        for (int node : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            AddNode(model, node, glm::mat4(1.0f), vertices, indices, 0);
        }
    } else {
        for (const tinygltf::Mesh& mesh : model.meshes) {
            AddMesh(model, mesh, glm::mat4(1.0f), vertices, indices);
        }
    }
    if (indices.empty()) {
        if (error != nullptr) {
            *error = path.string() + ": no triangles";
        }
        return std::nullopt;
    }
    return Mesh(std::move(vertices), std::move(indices));
}

} // namespace Engine
