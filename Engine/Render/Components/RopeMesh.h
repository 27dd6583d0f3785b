#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Render/Components/Rope.h"
#include "Engine/Render/Components/SurfaceRenderer.h"
#include "Engine/Render/Mesh.h"

#include <glm/vec3.hpp>
#include <optional>

namespace Engine {

// Builds and draws the mesh of the Rope on the same object: a tube of `radius` with `sides` sides
// along the chain. Disable it to hide the rope while the simulation goes on. Segments that pass
// within `cameraClearance` of the camera are left out: a thin rope brushing past the lens would
// otherwise fill the screen with a dark wedge. Within `nearTaper` of the camera the tube also thins in
// proportion to its distance, so what is left keeps about the width it has at that distance on screen.
class RopeMesh : public SurfaceRenderer {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    int sides() const { return sides_; }
    void SetSides(int sides) { sides_ = sides; }
    float cameraClearance() const { return cameraClearance_; }
    void SetCameraClearance(float distance) { cameraClearance_ = distance; }
    float nearTaper() const { return nearTaper_; }
    void SetNearTaper(float distance) { nearTaper_ = distance; }
    const Mesh& mesh() const { return mesh_; }

    // Rebuilds the tube from the rope's points as they lie now; with a camera position, without the
    // segments within the clearance of it.
    void Rebuild(std::optional<glm::vec3> cameraPosition = std::nullopt);
    // A tube built once from the rope as it lies sizes the storage every later one fits in.
    void Preload() override;

    template <class V>
    void Fields(V& v) {
        SurfaceFields(v);
        v("radius", radius_);
        v("sides", sides_);
        v("cameraClearance", cameraClearance_);
        v("nearTaper", nearTaper_);
    }

    void Collect(const CameraView& camera, RenderWorld& world, RenderList& list) override;

private:
    Ref<Rope> rope_;
    float radius_ = 0.03f;
    int sides_ = 6;
    float cameraClearance_ = 0.0f;
    float nearTaper_ = 0.0f;
    Mesh mesh_;
};

} // namespace Engine
