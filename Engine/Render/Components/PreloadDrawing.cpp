#include "Engine/Render/Components/PreloadDrawing.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"

namespace Engine {

void PreloadDrawing(GameObject& root) {
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->Preload();
    }
    for (ParticleSystem* particles : root.GetComponentsInChildren<ParticleSystem>(true)) {
        particles->Preload();
    }
}

} // namespace Engine
