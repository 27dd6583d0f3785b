/*
 * Enters an environment in its scene's RenderWorld when enabled and takes it out when disabled.
 */
#include "Engine/Render/Components/Environment.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

void Environment::OnEnable() {
    RenderWorld::Of(scene()).AddEnvironment(*this);
}

void Environment::OnDisable() {
    RenderWorld::Of(scene()).RemoveEnvironment(*this);
}

} // namespace Engine
