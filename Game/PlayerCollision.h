#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/PhysicsEvents.h"

class Player;

// Added by the hero to each body of its rig: reports a hard enough strike against anything that is
// not part of the hero as a crash.
class PlayerCollision : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    // Relative speeds below this are brushes, not crashes.
    static constexpr float CrashSpeed = 10.0f;

    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Ref<Player> _player;
};
