#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Rigidbody.h"

namespace Tarnwick {

// Blades that turn at a constant rate about their own z axis, moved kinematically so they sweep
// the hero aside instead of passing through it.
class Windmill : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Rigidbody> BladeRB;
    float RotateSpeed = 0.0f; // degrees per second
    bool isReverse = false;

    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("BladeRB", BladeRB);
        v("RotateSpeed", RotateSpeed);
        v("isReverse", isReverse);
    }
};

} // namespace Tarnwick
