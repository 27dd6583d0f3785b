#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Rigidbody.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tarnwick {

// Keeps the camera rig at a fixed offset from the hero's root bone and lets it fall back along z as
// the hero speeds up forward, eased in over a few frames so the view never jerks. Only the rig's
// position is set; its rotation belongs to the scene.
class FollowCamera : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> FollowTransform;
    glm::vec3 offset{0.0f};
    glm::vec2 velocityMap{0.0f};
    glm::vec2 cameraZMap{0.0f};
    glm::vec3 speedOffset{0.0f};
    Engine::Ref<Engine::Rigidbody> playerRootRb;

    // At every level load, with the hero's root bone. The speed offset carries over between levels.
    void ManualStart(Engine::Transform& follow);
    // Every frame, with the frame's delta time.
    void ManualUpdate(float dt);

    template <class V>
    void Fields(V& v) {
        v("offset", offset);
        v("velocityMap", velocityMap);
        v("cameraZMap", cameraZMap);
    }
};

} // namespace Tarnwick
