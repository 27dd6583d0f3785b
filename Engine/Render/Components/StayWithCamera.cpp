/*
 * Places the object at the main camera's position plus an offset, at start and every LateUpdate;
 * without a main camera it stays put.
 */
#include "Engine/Render/Components/StayWithCamera.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

void StayWithCamera::Start() {
    LateUpdate();
}

void StayWithCamera::LateUpdate() {
    if (const Camera* camera = RenderWorld::Of(scene()).mainCamera()) {
        transform().SetPosition(camera->transform().position() + offset_);
    }
}

} // namespace Engine
