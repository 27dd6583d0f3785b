#include "Sdk/Screens/FrameTick.h"

#include "Engine/Core/Scene.h"

namespace Sdk {

void AddFrameTick(Engine::Scene& scene, std::weak_ptr<const bool> alive, std::function<void(double)> tick) {
    scene.AddFrameHook(Engine::FramePhase::InputDispatch,
                       [&scene, alive = std::move(alive), tick = std::move(tick)] {
                           if (!alive.expired()) {
                               tick(scene.time().unscaledDeltaTime());
                           }
                       });
}

} // namespace Sdk
