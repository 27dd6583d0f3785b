#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/SurfaceRenderer.h"

namespace Engine {

// Draws the mesh of the MeshFilter on the same object with this renderer's material.
class MeshRenderer : public SurfaceRenderer {
public:
    // The mesh's box in world space; empty without a mesh.
    Bounds bounds();

    void Collect(const CameraView& camera, RenderWorld& world, RenderList& list) override;
    // Loads the mesh and the texture it will draw with, so that its first frame on screen loads
    // nothing (for objects that show up in play: hook points, pieces, effects).
    void Preload() override;

    template <class V>
    void Fields(V& v) {
        SurfaceFields(v);
    }

private:
    MeshFilter* filter();
    Ref<MeshFilter> filter_;
};

} // namespace Engine
