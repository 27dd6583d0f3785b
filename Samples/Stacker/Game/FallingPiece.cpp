/*
 * Moves a cut piece by hand each frame from its launch velocity and spin, and destroys its object
 * when its time is up.
 */
#include "Samples/Stacker/Game/FallingPiece.h"

#include "Engine/Core/Scene.h"

#include <glm/gtc/quaternion.hpp>

namespace Stacker {

void FallingPiece::Launch(const glm::vec3& velocity, const glm::vec3& spin) {
    velocity_ = velocity;
    spin_ = spin;
    age_ = 0.0f;
}

void FallingPiece::Update() {
    const float dt = scene().time().deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        scene().Destroy(gameObject());
        return;
    }
    velocity_.y -= gravity * dt;
    Engine::Transform& placement = transform();
    placement.SetPosition(placement.position() + velocity_ * dt);
    // Multiplying on the left turns the piece about fixed axes, not its own.
    placement.SetRotation(glm::quat(glm::radians(spin_ * dt)) * placement.rotation());
}

} // namespace Stacker
