#pragma once

// The scene's physics in the short form game code reads best:
//   if (auto hit = Physics::Raycast(scene, ray.origin, ray.direction, 100.0f, mask)) { ... }
// Each call goes to the scene's PhysicsWorld (see there for the details).

#include "Engine/Physics/PhysicsWorld.h"

namespace Engine::Physics {

inline std::optional<RaycastHit>
Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        LayerMask layerMask = Layers::DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal) {
    return PhysicsWorld::Of(scene).Raycast(origin, direction, maxDistance, layerMask,
                                           queryTriggerInteraction);
}

inline std::vector<RaycastHit>
RaycastAll(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
           float maxDistance = std::numeric_limits<float>::infinity(),
           LayerMask layerMask = Layers::DefaultRaycastLayers,
           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal) {
    return PhysicsWorld::Of(scene).RaycastAll(origin, direction, maxDistance, layerMask,
                                              queryTriggerInteraction);
}

// Advances the scene's physics by one step of dt seconds (the scene driver calls this).
inline void Simulate(Scene& scene, float dt) {
    PhysicsWorld::Of(scene).Simulate(dt);
}

inline void IgnoreLayerCollision(Scene& scene, int a, int b, bool ignore = true) {
    PhysicsWorld::Of(scene).IgnoreLayerCollision(a, b, ignore);
}

} // namespace Engine::Physics
