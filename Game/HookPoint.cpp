#include "Game/HookPoint.h"

#include "Engine/Core/Transform.h"

namespace Tarnwick {

void HookPoint::Start() {
    mainCam = Engine::Camera::main(scene());
    ToggleIndicator(false);
}

void HookPoint::ToggleIndicator(bool value) {
    if (HookIndicator) {
        HookIndicator->SetActive(value);
    }
    if (Renderer) {
        Renderer->SetEnabled(value);
    }
}

void HookPoint::LateUpdate() {
    if (!HookIndicator || !mainCam) {
        return;
    }
    // Parallel to the view direction wherever the indicator sits, so it never looks skewed at the
    // screen's edges.
    Engine::Transform& indicator = HookIndicator->transform();
    indicator.LookAt(indicator.position() + mainCam->forward());
}

} // namespace Tarnwick
