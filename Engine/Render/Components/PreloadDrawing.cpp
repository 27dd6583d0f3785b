#include "Engine/Render/Components/PreloadDrawing.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

namespace {

void Preload(SurfaceRenderer& surface) {
    if (auto* renderer = dynamic_cast<MeshRenderer*>(&surface)) {
        renderer->Preload();
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(&surface)) {
        particles->Preload();
    } else if (auto* rope = dynamic_cast<RopeMesh*>(&surface)) {
        // A tube built once from the rope as it lies sizes the storage every later one fits in.
        rope->Rebuild();
        RenderWorld::Of(rope->scene()).ResolveTexture(rope->drawnMaterial());
    }
}

} // namespace

void PreloadDrawing(GameObject& root) {
    // One walk over the subtree: a level is walked once per load, and most of its components draw
    // nothing, so only the drawing ones are asked what they are.
    for (const auto& component : root.components()) {
        if (auto* surface = dynamic_cast<SurfaceRenderer*>(component.get())) {
            Preload(*surface);
        }
    }
    for (const Transform* child : root.transform().children()) {
        PreloadDrawing(child->gameObject());
    }
}

} // namespace Engine
