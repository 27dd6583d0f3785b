#pragma once

#include "Engine/Core/Behaviour.h"

#include <glm/vec3.hpp>

namespace Stacker {

// A cut-off piece or a missed block: it tumbles down under gravity and is gone after `lifetime`
// seconds. It needs no physics world: nothing lands on it and it lands on nothing.
class FallingPiece : public Engine::Behaviour {
public:
    // Editor-set.
    float gravity = 22.0f;
    float lifetime = 2.5f;

    template <class V>
    void Fields(V& v) {
        v("gravity", gravity);
        v("lifetime", lifetime);
    }

    // Sets it off with a velocity (units a second) and a spin (degrees a second about each axis).
    void Launch(const glm::vec3& velocity, const glm::vec3& spin);

    void Update() override;

private:
    glm::vec3 velocity_{0.0f};
    glm::vec3 spin_{0.0f};
    float age_ = 0.0f;
};

} // namespace Stacker
