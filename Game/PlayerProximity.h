#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Engine/Physics/Rigidbody.h"

#include <cstdint>

namespace Tarnwick {

class Player;

// A trigger zone that rides along with the hero and tells it about objects passing close by at
// speed; the hero turns those that pass without a crash into near misses.
class PlayerProximity : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    Engine::Ref<Engine::Collider> Trigger;
    Engine::Ref<Engine::Rigidbody> RootRB;
    Engine::Ref<Engine::Rigidbody> MyRb;

    // The near miss's loudness step for the root's speed as the object leaves: 2 above 65, 1 above
    // 35, else 0 (speeds below the minimum give none at all).
    static std::int32_t VelocityLevel(float speed);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        v("Trigger", Trigger);
        v("RootRB", RootRB);
        v("MyRb", MyRb);
    }

private:
    float RootSpeed() const;

    Engine::Ref<Player> player_;
    float minRootVel_ = 25.0f;
};

} // namespace Tarnwick
