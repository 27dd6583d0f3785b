/*
 * Awake freezes the pieces under Root as kinematic bodies with trigger colliders and remembers
 * them; a qualifying contact then makes them solid, releases them and pushes them along z.
 */
#include "Game/LevelObjects/Statue.h"

#include "Engine/Core/GameObject.h"

#include <algorithm>

namespace Tarnwick {

void Statue::Awake() {
    colliders.clear();
    rigidbodies.clear();
    if (!Root) {
        return;
    }
    for (auto* collider : Root->gameObject().GetComponentsInChildren<Engine::Collider>()) {
        collider->SetIsTrigger(true);
        colliders.emplace_back(collider);
    }
    for (auto* body : Root->gameObject().GetComponentsInChildren<Engine::Rigidbody>()) {
        body->SetIsKinematic(true);
        rigidbodies.emplace_back(body);
    }
}

void Statue::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        ToggleBreakable();
    }
    // The statue's own pieces may carry the Breakable tag too, so they are ruled out or it could
    // break itself.
    if (isBreakableBreakable && other.gameObject().CompareTag("Breakable") && !IsOwnPiece(other)) {
        ToggleBreakable();
    }
}

void Statue::ToggleBreakable() {
    for (const auto& collider : colliders) {
        if (collider) {
            collider->SetIsTrigger(false);
        }
    }
    for (const auto& body : rigidbodies) {
        if (body) {
            // Released before the push, because a kinematic body does not respond to forces.
            body->SetIsKinematic(false);
            body->AddForce(glm::vec3(0.0f, 0.0f, BreakImpulse), Engine::ForceMode::Impulse);
        }
    }
    // Left enabled, the trigger could report further contacts, and each would add the impulse
    // again.
    if (MainTrigger) {
        MainTrigger->SetEnabled(false);
    }
}

bool Statue::IsOwnPiece(const Engine::Collider& collider) const {
    return std::any_of(colliders.begin(), colliders.end(), [&](const auto& own) { return own.get() == &collider; });
}

} // namespace Tarnwick
