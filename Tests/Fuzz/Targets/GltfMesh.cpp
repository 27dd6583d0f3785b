// glTF meshes (.gltf text and .glb binary): the input is read as both; a mesh that loads is drawable,
// every index naming one of its vertices.
#include "Engine/Render/GltfMesh.h"

#include "Tests/Fuzz/FuzzInput.h"

#include <stdexcept>

namespace FuzzTargets {

int GltfMesh(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"mesh.gltf", "mesh.glb"}) {
        const std::filesystem::path file = WriteInputFile(data, size, name);
        std::string error;
        const std::optional<Engine::Mesh> mesh = Engine::LoadGltfMesh(file, &error);
        if (!mesh) {
            RequireNamesFile(error, file);
            continue;
        }
        for (const std::uint32_t index : mesh->indices()) {
            if (index >= mesh->vertices().size()) {
                throw std::logic_error("a mesh index past its vertices");
            }
        }
    }
    return 0;
}

} // namespace FuzzTargets
