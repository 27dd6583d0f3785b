#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/SurfaceRenderer.h"

namespace Tarnwick {

// A point a hook holds. The hero creates one wherever its aim meets the scenery; while a hook flies
// to it or holds it, its indicator shows and keeps facing along the camera's view.
class HookPoint : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> HookIndicator;
    Engine::Ref<Engine::SurfaceRenderer> Renderer;
    Engine::Ref<Engine::Camera> mainCam;

    void ToggleIndicator(bool value);

    void Start() override;
    void LateUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("HookIndicator", HookIndicator);
        v("Renderer", Renderer);
    }
};

} // namespace Tarnwick
