/*
 * Turns an object's MeshFilter, material and transform into one draw item. Collecting loads a
 * named mesh on first use; Preload does that work ahead of time.
 */
#include "Engine/Render/Components/MeshRenderer.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

MeshFilter* MeshRenderer::filter() {
    if (!filter_) {
        // Looked up again while none is found, so a filter added later is still picked up.
        filter_ = gameObject().GetComponent<MeshFilter>();
    }
    return filter_.get();
}

Bounds MeshRenderer::bounds() {
    MeshFilter* meshFilter = filter();
    if (meshFilter == nullptr || !meshFilter->sharedMesh()) {
        return {};
    }
    return meshFilter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Collect(const CameraView&, RenderWorld& world, RenderList& list) {
    MeshFilter* meshFilter = filter();
    if (meshFilter == nullptr) {
        return;
    }
    const std::shared_ptr<Mesh>& mesh = meshFilter->sharedMesh();
    if (!mesh || mesh->empty()) {
        return;
    }
    Material& surface = drawnMaterial();
    world.ResolveTexture(surface);
    // The item is given raw pointers, so mesh and material must outlive the list's use.
    list.items.push_back(
        DrawItem{mesh.get(), &surface, transform().localToWorldMatrix(), castShadows(), receiveShadows()});
}

void MeshRenderer::Preload() {
    if (MeshFilter* meshFilter = filter()) {
        // Called only for its loading; the result is not needed.
        meshFilter->sharedMesh();
    }
    RenderWorld::Of(scene()).ResolveTexture(drawnMaterial());
}

} // namespace Engine
