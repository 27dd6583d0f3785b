#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Physics/PhysicsEvents.h"

#include <memory>

namespace Tarnwick {

// Water: a splash where the hero dips in, and heavy drag on each of its bodies while it is under.
class WaterPlane : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    static constexpr float WaterDrag = 10.0f;

    std::shared_ptr<const Engine::Template> Splash;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        v("Splash", Splash);
    }
};

} // namespace Tarnwick
