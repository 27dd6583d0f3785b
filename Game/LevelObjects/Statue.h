#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Engine/Physics/Rigidbody.h"

#include <vector>

namespace Tarnwick {

// A statue that stands still and lets everything through until the hero touches it; then it
// shatters into physical pieces that fly on along the level. With isBreakableBreakable set, pieces
// of another statue (tagged "Breakable") break it too, so statues can topple in a chain.
class Statue : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    // The push each piece gets along the level's direction of travel when the statue breaks.
    static constexpr float BreakImpulse = 500.0f;

    Engine::Ref<Engine::Transform> Root;
    Engine::Ref<Engine::Collider> MainTrigger;
    bool isBreakableBreakable = false;
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    std::vector<Engine::Ref<Engine::Rigidbody>> rigidbodies;

    // Gathers the pieces before the first physics step can see them (the level is built during a
    // frame, and the next frame's steps run before its first-frame callbacks).
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void ToggleBreakable();

    template <class V>
    void Fields(V& v) {
        v("Root", Root);
        v("MainTrigger", MainTrigger);
        v("isBreakableBreakable", isBreakableBreakable);
    }

private:
    bool IsOwnPiece(const Engine::Collider& collider) const;
};

} // namespace Tarnwick
