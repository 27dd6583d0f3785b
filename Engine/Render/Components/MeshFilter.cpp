/*
 * Loads a named mesh when it is first asked for and keeps it until the name or the mesh is set
 * anew.
 */
#include "Engine/Render/Components/MeshFilter.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

const std::shared_ptr<Mesh>& MeshFilter::sharedMesh() {
    // A name read from content after construction is resolved here, on first use.
    if (!meshName_.empty() && meshName_ != resolvedName_) {
        // Recorded before loading, so a name that fails is tried and warned about once, not at
        // every call.
        resolvedName_ = meshName_;
        mesh_ = RenderWorld::Of(scene()).LoadMesh(meshName_);
        if (!mesh_) {
            scene().log().Warning("MeshFilter on " + gameObject().name() + ": " +
                                  RenderWorld::Of(scene()).lastError());
        }
    }
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // With a name left, the next sharedMesh() could replace this mesh.
    meshName_.clear();
    resolvedName_.clear();
}

void MeshFilter::SetMeshName(std::string name) {
    meshName_ = std::move(name);
    resolvedName_.clear();
    mesh_.reset();
}

} // namespace Engine
