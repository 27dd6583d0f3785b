/*
 * Passes on the first contact of each hard strike on something outside the hero, once the relay
 * has started and holds a report.
 */
#include "Game/PlayerCollision.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collision.h"

#include <glm/geometric.hpp>

namespace Tarnwick {

void PlayerCollision::Start() {
    started_ = true;
}

void PlayerCollision::OnCollisionEnter(const Engine::Collision& collision) {
    if (!started_ || !onCrash_ || collision.collider == nullptr ||
        collision.gameObject().CompareTag("Player")) {
        return;
    }
    // Exactly 10 still counts; the empty check keeps GetContact(0) valid.
    if (glm::length(collision.relativeVelocity) < CrashSpeed || collision.contacts.empty()) {
        return;
    }
    const Engine::ContactPoint& contact = collision.GetContact(0);
    onCrash_(*collision.collider, contact.point, contact.normal);
}

} // namespace Tarnwick
