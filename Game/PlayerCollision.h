#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsEvents.h"

#include <functional>
#include <glm/vec3.hpp>
#include <utility>

namespace Tarnwick {

// Added by the hero to each body of its rig: reports a hard enough strike against anything that is
// not part of the hero as a crash, to the report the hero hands it. Strikes before the relay's
// first frame are not reported.
class PlayerCollision : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    // Relative speeds below this are brushes, not crashes.
    static constexpr float CrashSpeed = 10.0f;

    // The struck collider and the first contact's point and normal.
    using CrashReport = std::function<void(Engine::Collider& other, glm::vec3 point, glm::vec3 normal)>;

    // Set by the hero that adds the relay.
    void SetCrashReport(CrashReport report) { onCrash_ = std::move(report); }

    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    CrashReport onCrash_;
    bool started_ = false;
};

} // namespace Tarnwick
