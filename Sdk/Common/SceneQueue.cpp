/*
 * Looks up the scene's queue or creates it; only the creating call adds the frame hook, so further
 * calls do not pump it twice per frame.
 */
#include "Sdk/Common/SceneQueue.h"

#include "Engine/Core/Scene.h"

#include <memory>

namespace Sdk {

MainThreadQueue& SceneQueue(Engine::Scene& scene) {
    if (MainThreadQueue* existing = scene.FindService<MainThreadQueue>()) {
        return *existing;
    }
    MainThreadQueue& queue = scene.AddService(std::make_unique<MainThreadQueue>());
    scene.AddFrameHook(Engine::FramePhase::InputDispatch, [&queue] { queue.Pump(); });
    return queue;
}

} // namespace Sdk
