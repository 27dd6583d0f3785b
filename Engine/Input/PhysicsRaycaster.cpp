/*
 * Turns a pointer position into a camera ray and reports the colliders it meets as hits. Raycast
 * asks eventCamera on each call, so a camera that was switched off since the last cast gives way
 * to the main one. Without a camera, or with the pointer off the screen, the caller's list is left
 * as it was.
 */
#include "Engine/Input/PhysicsRaycaster.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Render/Components/Camera.h"

namespace Engine {

Camera* PhysicsRaycaster::eventCamera() const {
    if (auto* own = gameObject().GetComponent<Camera>(); own != nullptr && own->isActiveAndEnabled()) {
        return own;
    }
    return Camera::main(scene());
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) {
    Camera* camera = eventCamera();
    if (camera == nullptr) {
        return;
    }
    const glm::vec2 position = eventData.position;
    if (position.x < 0.0f || position.y < 0.0f || position.x >= static_cast<float>(camera->pixelWidth()) ||
        position.y >= static_cast<float>(camera->pixelHeight())) {
        return; // off the screen
    }
    const Ray ray = camera->ScreenPointToRay(position);
    const float reach = camera->farClipPlane() - camera->nearClipPlane();
    std::vector<RaycastHit> hits =
        PhysicsWorld::Of(scene()).RaycastAll(ray.origin, ray.direction, reach, eventMask_);
    // The tail is cut without sorting, so the limit relies on the world returning hits nearest
    // first.
    if (maxRayIntersections_ > 0 && hits.size() > static_cast<std::size_t>(maxRayIntersections_)) {
        hits.resize(static_cast<std::size_t>(maxRayIntersections_));
    }
    for (const RaycastHit& hit : hits) {
        RaycastResult result;
        result.gameObject = &hit.collider->gameObject();
        result.module = this;
        result.distance = hit.distance;
        // Counts hits from earlier ray casters too: with two already in the list, the first one
        // here gets index 2.
        result.index = static_cast<float>(resultAppendList.size());
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = position;
        resultAppendList.push_back(result);
    }
}

} // namespace Engine
