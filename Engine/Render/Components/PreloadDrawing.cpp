#include "Engine/Render/Components/PreloadDrawing.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Components/SurfaceRenderer.h"

namespace Engine {

void PreloadDrawing(GameObject& root) {
    // One walk over the subtree: a level is walked once per load, and most of its components draw
    // nothing, so only the drawing ones are asked what they are.
    for (const auto& component : root.components()) {
        if (auto* surface = dynamic_cast<SurfaceRenderer*>(component.get())) {
            surface->Preload();
        }
    }
    for (const Transform* child : root.transform().children()) {
        PreloadDrawing(child->gameObject());
    }
}

} // namespace Engine
