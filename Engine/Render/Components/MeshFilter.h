#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Render/Mesh.h"

#include <memory>
#include <string>

namespace Engine {

// The mesh a MeshRenderer on the same object draws. Content names it by "mesh": a built-in shape
// ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad") or a glTF/GLB path under the content
// root; code may also hand it a mesh directly.
class MeshFilter final : public Component {
public:
    // The mesh, loading the named one on first use; none when nothing is set or loading failed.
    const std::shared_ptr<Mesh>& sharedMesh();
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    const std::string& meshName() const { return meshName_; }
    void SetMeshName(std::string name);

    template <class V>
    void Fields(V& v) {
        v("mesh", meshName_);
    }

private:
    std::string meshName_;
    std::string resolvedName_;
    std::shared_ptr<Mesh> mesh_;
};

} // namespace Engine
