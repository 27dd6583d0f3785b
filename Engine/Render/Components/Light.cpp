/*
 * Keeps a light registered with its scene's RenderWorld while it is enabled, and describes it for
 * drawing.
 */
#include "Engine/Render/Components/Light.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

void Light::OnEnable() {
    RenderWorld::Of(scene()).AddLight(*this);
}

void Light::OnDisable() {
    RenderWorld::Of(scene()).RemoveLight(*this);
}

// The direction is read from the transform at each call.
MainLightView Light::view() const {
    return MainLightView{transform().forward(), color_, intensity_, shadows_, shadowStrength_};
}

} // namespace Engine
