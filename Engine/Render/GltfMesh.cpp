/*
 * Reads a glTF file into one Mesh, with every node's transform baked into its vertices and the x
 * axis mirrored. LoadGltfMesh parses the file, then AddNode walks the scene's trees, multiplying
 * matrices on the way down, and AddMesh appends each triangle primitive to a shared MeshBuilder.
 * Vertex and index data pass through Locate, which checks an accessor's range before ReadVectors
 * or ReadIndices copies from it. A broken rule throws MeshError, which LoadGltfMesh turns into an
 * error text and an empty result, so a partly built mesh never gets out.
 */
#include "Engine/Render/GltfMesh.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <tiny_gltf.h>
#include <vector>

namespace Engine {

namespace {

// A file's accessors, views and buffers refer to each other by index, and every index, count, offset
// and stride is the file's word: each is checked against what it names before a byte is read, and a
// file that breaks one is refused with the reason.
class MeshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where an accessor's elements lie in its buffer, checked to fit inside it.
struct AccessorBytes {
    // Null only when count is 0, so a loop over count elements never touches it.
    const unsigned char* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next; more than the element's size
    // when attributes are interleaved.
    std::size_t stride = 0;
};

// Looks up a reference by index, also refusing the negative value that stands for an absent one.
// The result points into the model's own list, so it holds only while that list is unchanged.
template <class T>
const T& Element(const std::vector<T>& list, int index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw MeshError(std::string("names ") + what + " " + std::to_string(index) +
                        ", which the file lacks");
    }
    return list[static_cast<std::size_t>(index)];
}

// Follows accessor, buffer view and buffer to the first element's address. The caller passes
// elementSize from the component type it has already checked, since the last element must fit
// whole.
AccessorBytes Locate(const tinygltf::Model& model, int accessorIndex, std::size_t elementSize) {
    const tinygltf::Accessor& accessor = Element(model.accessors, accessorIndex, "accessor");
    AccessorBytes bytes{nullptr, accessor.count, elementSize};
    // An empty accessor needs no buffer view, so it returns before the view index is looked up.
    if (accessor.count == 0) {
        return bytes;
    }
    const tinygltf::BufferView& view = Element(model.bufferViews, accessor.bufferView, "buffer view");
    const tinygltf::Buffer& buffer = Element(model.buffers, view.buffer, "buffer");
    // A stride of 0 means the elements are tightly packed, and elementSize stays in place.
    if (view.byteStride != 0) {
        bytes.stride = view.byteStride;
    }
    // Sizes in 64 bits with each term bounded by the buffer first, so no sum or product wraps.
    const std::size_t size = buffer.data.size();
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The order matters: start is known to lie within the buffer before size - start is taken, and
    // the stride to be non-zero before the division. With 100 bytes, start 40 and 12-byte
    // elements, a count of 5 ends at 40 + 48 + 12 = 100 and passes. A count of 6 passes the
    // division (5 <= 60 / 12) but ends at 112, which the last test refuses.
    if (view.byteOffset > size || accessor.byteOffset > size || start > size || bytes.stride == 0 ||
        bytes.stride > size || accessor.count - 1 > (size - start) / bytes.stride ||
        start + (accessor.count - 1) * bytes.stride + elementSize > size) {
        throw MeshError("accessor " + std::to_string(accessorIndex) + " reaches past the end of its buffer");
    }
    bytes.data = buffer.data.data() + start;
    return bytes;
}

// Gives 0 for any other type, which matches neither of the sizes asked for (2 and 3), so
// ReadVectors refuses it.
std::size_t FloatComponents(const tinygltf::Accessor& accessor) {
    return accessor.type == TINYGLTF_TYPE_VEC2 ? 2 : accessor.type == TINYGLTF_TYPE_VEC3 ? 3 : 0;
}

// The float vectors of an accessor of `components` components (positions, normals, uvs); none when
// the accessor holds something else.
std::vector<glm::vec3> ReadVectors(const tinygltf::Model& model, int accessorIndex, std::size_t components,
                                   std::size_t vertexCount) {
    const tinygltf::Accessor& accessor = Element(model.accessors, accessorIndex, "accessor");
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || FloatComponents(accessor) != components) {
        throw MeshError("accessor " + std::to_string(accessorIndex) + " is not a float vector of " +
                        std::to_string(components));
    }
    // Positions, normals and uvs are later read with one shared index, so their lengths must
    // agree.
    if (accessor.count != vertexCount) {
        throw MeshError("accessor " + std::to_string(accessorIndex) + " holds " +
                        std::to_string(accessor.count) + " values for " + std::to_string(vertexCount) +
                        " vertices");
    }
    const AccessorBytes bytes = Locate(model, accessorIndex, sizeof(float) * components);
    std::vector<glm::vec3> values(bytes.count, glm::vec3(0.0f));
    for (std::size_t i = 0; i < bytes.count; ++i) {
        // Copied bytewise because the file's offsets need not be aligned for float. With two
        // components z keeps its 0.
        std::memcpy(glm::value_ptr(values[i]), bytes.data + bytes.stride * i, sizeof(float) * components);
    }
    return values;
}

// Widens 8, 16 or 32-bit indices to 32 bits. The values are not compared with a vertex count here;
// AddMesh does that.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    const tinygltf::Accessor& accessor = Element(model.accessors, accessorIndex, "accessor");
    std::size_t size = 0;
    switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        size = 1;
        break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        size = 2;
        break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        size = 4;
        break;
    default:
        throw MeshError("index accessor " + std::to_string(accessorIndex) + " is not of unsigned integers");
    }
    const AccessorBytes bytes = Locate(model, accessorIndex, size);
    std::vector<std::uint32_t> indices(bytes.count);
    for (std::size_t i = 0; i < bytes.count; ++i) {
        const unsigned char* at = bytes.data + bytes.stride * i;
        if (size == 1) {
            indices[i] = *at;
        } else if (size == 2) {
            std::uint16_t value = 0;
            std::memcpy(&value, at, sizeof(value));
            indices[i] = value;
        } else {
            std::memcpy(&indices[i], at, sizeof(std::uint32_t));
        }
    }
    return indices;
}

// The node's transform relative to its parent. A full 16-number matrix wins over separate parts,
// and a part that is missing counts as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::dmat4 matrix = glm::make_mat4(node.matrix.data());
        return glm::mat4(matrix);
    }
    // Each step multiplies on the right, so a point is scaled first, then rotated, then moved:
    // with scale 2 and translation (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 matrix(1.0f);
    if (node.translation.size() == 3) {
        matrix = glm::translate(matrix, glm::vec3(glm::make_vec3(node.translation.data())));
    }
    if (node.rotation.size() == 4) {
        // The file stores x, y, z, w, while this glm constructor takes w first.
        const glm::quat rotation(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        matrix *= glm::mat4_cast(rotation);
    }
    if (node.scale.size() == 3) {
        matrix = glm::scale(matrix, glm::vec3(glm::make_vec3(node.scale.data())));
    }
    return matrix;
}

// The mesh being built, bounded: a file whose nodes name one mesh many times must not multiply it
// past any model a game draws.
struct MeshBuilder {
    // 4,194,304 vertices, counted over the whole file and not per mesh.
    static constexpr std::size_t kMaxVertices = std::size_t{1} << 22;

    std::vector<Vertex> vertices;
    // Three per triangle, counted from the start of vertices and not from the primitive's own
    // first vertex.
    std::vector<std::uint32_t> indices;
};

// Appends the mesh's triangle primitives, moved by matrix. Calling it again for the same mesh adds
// another copy, which is how several nodes can place one mesh.
void AddMesh(const tinygltf::Model& model, const tinygltf::Mesh& mesh, const glm::mat4& matrix,
             MeshBuilder& built) {
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
    // multiplies a normal's x by 0.5, not 2.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        const auto position = primitive.attributes.find("POSITION");
        // Points, lines and strips, and primitives without positions, are skipped rather than
        // refused; the rest of the file still loads.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES || position == primitive.attributes.end()) {
            continue;
        }
        const std::size_t count = Element(model.accessors, position->second, "accessor").count;
        // Tested before anything is copied. Subtracting from the limit cannot wrap, because the
        // vertices already built never exceed it.
        if (count > MeshBuilder::kMaxVertices - built.vertices.size()) {
            throw MeshError("more than " + std::to_string(MeshBuilder::kMaxVertices) + " vertices");
        }
        const std::vector<glm::vec3> positions = ReadVectors(model, position->second, 3, count);
        const auto normalIt = primitive.attributes.find("NORMAL");
        const auto uvIt = primitive.attributes.find("TEXCOORD_0");
        const std::vector<glm::vec3> normals = normalIt != primitive.attributes.end()
                                                   ? ReadVectors(model, normalIt->second, 3, count)
                                                   : std::vector<glm::vec3>();
        const std::vector<glm::vec3> uvs = uvIt != primitive.attributes.end()
                                               ? ReadVectors(model, uvIt->second, 2, count)
                                               : std::vector<glm::vec3>();
        // Taken before this primitive's vertices are added: after 24 earlier vertices its index 0
        // becomes 24. The vertex limit keeps it well within 32 bits.
        const auto base = static_cast<std::uint32_t>(built.vertices.size());
        for (std::size_t i = 0; i < count; ++i) {
            Vertex vertex;
            vertex.position = glm::vec3(matrix * glm::vec4(positions[i], 1.0f));
            // Without normals or uvs the vertex keeps the defaults that Vertex gives it.
            if (!normals.empty()) {
                vertex.normal = glm::normalize(normalMatrix * normals[i]);
            }
            if (!uvs.empty()) {
                // glTF's v runs down the image; textures here keep rows bottom up.
                vertex.uv = glm::vec2(uvs[i].x, 1.0f - uvs[i].y);
            }
            // Mirror into this world's axes.
            vertex.position.x = -vertex.position.x;
            vertex.normal.x = -vertex.normal.x;
            built.vertices.push_back(vertex);
        }
        std::vector<std::uint32_t> local;
        if (primitive.indices >= 0) {
            local = ReadIndices(model, primitive.indices);
            for (const std::uint32_t index : local) {
                // An index past this primitive would otherwise reach into another one's vertices
                // or past the end of the list.
                if (index >= count) {
                    throw MeshError("index " + std::to_string(index) + " past the primitive's " +
                                    std::to_string(count) + " vertices");
                }
            }
        } else {
            // Without an index accessor the vertices are taken in order, three to a triangle.
            local.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                local[i] = static_cast<std::uint32_t>(i);
            }
        }
        // The mirror flips the winding; swapping two corners turns it outward again.
        for (std::size_t i = 0; i + 2 < local.size(); i += 3) {
            // With base 24, corners 0, 1, 2 become 24, 26, 25. The loop's bound drops one or two
            // leftover indices at the end.
            built.indices.insert(built.indices.end(),
                                 {base + local[i], base + local[i + 2], base + local[i + 1]});
        }
    }
}

// Nodes form trees: one reached twice (a cycle, or shared by two parents) is a damaged file, and
// following it would repeat its subtree without end.
void AddNode(const tinygltf::Model& model, int nodeIndex, const glm::mat4& parent, std::vector<bool>& visited,
             MeshBuilder& built, int depth) {
    // Also proves nodeIndex valid for visited, which has one entry per node.
    const tinygltf::Node& node = Element(model.nodes, nodeIndex, "node");
    // The roots share one visited list, so a node listed twice in the scene is refused too. Roots
    // have depth 0, and the depth limit bounds the recursion, and with it the stack, on a long
    // chain that never repeats a node.
    if (visited[static_cast<std::size_t>(nodeIndex)] || depth > 64) {
        throw MeshError("node " + std::to_string(nodeIndex) + " is reached twice or nested too deep");
    }
    visited[static_cast<std::size_t>(nodeIndex)] = true;
    // The parent's matrix stands on the left, so the node's own transform acts first.
    const glm::mat4 matrix = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
        AddMesh(model, Element(model.meshes, node.mesh, "mesh"), matrix, built);
    }
    for (int child : node.children) {
        AddNode(model, child, matrix, visited, built, depth + 1);
    }
}

} // namespace

// Returns nothing on failure and writes the reason to error when it is not null; on success error
// is left as it was.
std::optional<Mesh> LoadGltfMesh(const std::filesystem::path& path, std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string message;
    std::string warning;
    // Only this exact extension selects the binary reader; any other name is read as JSON text.
    const bool binary = path.extension() == ".glb";
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &message, &warning, path.string())
                               : loader.LoadASCIIFromFile(&model, &message, &warning, path.string());
    if (!loaded) {
        if (error != nullptr) {
            *error = path.string() + ": " + message;
        }
        return std::nullopt;
    }
    MeshBuilder built;
    // Only MeshError becomes an error text; other exceptions, such as std::bad_alloc, go on to the
    // caller.
    try {
        // A negative defaultScene means the file names none, and the first scene is used.
        const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
            std::vector<bool> visited(model.nodes.size(), false);
            for (int node : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
                AddNode(model, node, glm::mat4(1.0f), visited, built, 0);
            }
        } else {
            // With no such scene there are no nodes to place the meshes, so each is added once,
            // untransformed.
            for (const tinygltf::Mesh& mesh : model.meshes) {
                AddMesh(model, mesh, glm::mat4(1.0f), built);
            }
        }
    } catch (const MeshError& problem) {
        if (error != nullptr) {
            *error = path.string() + ": " + problem.what();
        }
        return std::nullopt;
    }
    // Reached when the scene holds no mesh or all its primitives were skipped.
    if (built.indices.empty()) {
        if (error != nullptr) {
            *error = path.string() + ": no triangles";
        }
        return std::nullopt;
    }
    return Mesh(std::move(built.vertices), std::move(built.indices));
}

} // namespace Engine
