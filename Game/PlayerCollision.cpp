#include "Game/PlayerCollision.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collision.h"
#include "Game/Player.h"

#include <glm/geometric.hpp>

void PlayerCollision::Start() {
    _player = gameObject().GetComponentInParent<Player>();
}

void PlayerCollision::OnCollisionEnter(const Engine::Collision& collision) {
    if (!_player || collision.collider == nullptr || collision.gameObject().CompareTag("Player")) {
        return;
    }
    if (glm::length(collision.relativeVelocity) < CrashSpeed || collision.contacts.empty()) {
        return;
    }
    const Engine::ContactPoint& contact = collision.GetContact(0);
    _player->HandleCrash(*collision.collider, contact.point, contact.normal);
}
