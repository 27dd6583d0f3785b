#pragma once

#include "Sdk/Common/MainThreadQueue.h"

namespace Engine {
class Scene;
}

namespace Sdk {

// The scene's main-thread queue, created on first use as a scene service and pumped by the scene once
// per frame, after the first-frame callbacks and before the frame updates.
MainThreadQueue& SceneQueue(Engine::Scene& scene);

} // namespace Sdk
