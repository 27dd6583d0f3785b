#include "Engine/Render/Components/PreloadDrawing.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

void PreloadDrawing(GameObject& root) {
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->Preload();
    }
    for (ParticleSystem* particles : root.GetComponentsInChildren<ParticleSystem>(true)) {
        particles->Preload();
    }
    // A tube built once from the rope as it lies sizes the storage every later one fits in.
    for (RopeMesh* rope : root.GetComponentsInChildren<RopeMesh>(true)) {
        rope->Rebuild();
        RenderWorld::Of(root.scene()).ResolveTexture(rope->drawnMaterial());
    }
}

} // namespace Engine
