#pragma once

#include "Engine/Render/Mesh.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// Reads every triangle primitive of a glTF 2.0 file (.gltf or .glb) into one mesh, in the file's
// default scene with its node transforms applied. glTF is right-handed with -x to the right; the
// mesh is mirrored into this world's axes (x right) with its winding kept outward. None on failure,
// with the reason in `error`.
std::optional<Mesh> LoadGltfMesh(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace Engine
