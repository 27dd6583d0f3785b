#pragma once

#include "Engine/Input/BaseRaycaster.h"
#include "Engine/Physics/Layers.h"

#include <cstdint>

namespace Engine {

// Casts pointers into the physics world for the event system: the ray from the camera through the
// pointer's screen position, from the near to the far clip plane. The camera is the one on this
// ray caster's object, or the main camera when there is none there. Every collider on a layer of
// `eventMask` that the ray meets is a hit for its object, nearest first (triggers count as ray
// casts count them by default).
class PhysicsRaycaster : public BaseRaycaster {
public:
    LayerMask eventMask() const { return eventMask_; }
    void SetEventMask(LayerMask mask) { eventMask_ = mask; }
    // At most this many hits per cast, nearest first; 0 for all.
    std::int32_t maxRayIntersections() const { return maxRayIntersections_; }
    void SetMaxRayIntersections(std::int32_t count) { maxRayIntersections_ = count; }

    Camera* eventCamera() const override;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

    template <class V>
    void Fields(V& v) {
        v("eventMask", eventMask_);
        v("maxRayIntersections", maxRayIntersections_);
    }

private:
    LayerMask eventMask_ = Layers::Everything;
    std::int32_t maxRayIntersections_ = 0;
};

} // namespace Engine
