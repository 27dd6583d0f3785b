/*
 * Manages a renderer's shared material and its private copy, and keeps the renderer registered
 * with its scene's RenderWorld while enabled.
 */
#include "Engine/Render/Components/SurfaceRenderer.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

Material& SurfaceRenderer::material() {
    // Storage that was lent or kept after a drop may hold old values, so it is overwritten; an
    // instance in use keeps its changes.
    if (!instance_) {
        instance_ = std::make_shared<Material>(*sharedMaterial_);
    } else if (!instanceInUse_) {
        *instance_ = *sharedMaterial_;
    }
    instanceInUse_ = true;
    return *instance_;
}

void SurfaceRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (material) {
        sharedMaterial_ = std::move(material);
        instance_.reset();
        instanceInUse_ = false;
    }
}

void SurfaceRenderer::OnEnable() {
    RenderWorld::Of(scene()).AddDrawable(*this);
}

void SurfaceRenderer::OnDisable() {
    RenderWorld::Of(scene()).RemoveDrawable(*this);
}

} // namespace Engine
