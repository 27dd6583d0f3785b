#pragma once

#include "Engine/Input/PointerEventData.h"
#include "Engine/Input/RaycastResult.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;

// Something pointers are cast into: the UI, the physics world through a camera, a full-screen
// surface. The event system asks every active ray caster once per tracked pointer per frame, then
// orders all hits together (RaycastOrder.h): hits of ray casters with a higher sortOrderPriority come
// first, so the UI (kUiRaycasterPriority) takes a press before anything behind it.
class IRaycaster {
public:
    virtual ~IRaycaster() = default;

    // Appends this ray caster's hits at `eventData.position` to `resultAppendList`.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;

    // The camera the hits are reported for; none for screen-space casters.
    virtual Camera* eventCamera() const { return nullptr; }

    virtual std::int32_t sortOrderPriority() const { return 0; }
    virtual std::int32_t renderOrderPriority() const { return 0; }

    // Whether it takes part in casts now.
    virtual bool IsRaycasterActive() const { return true; }
};

// The priority of the UI's ray caster: above every scene ray caster.
constexpr std::int32_t kUiRaycasterPriority = 1 << 24;

} // namespace Engine
