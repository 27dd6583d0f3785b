/*
 * Turns a Player-tagged contact into the level's callback, dropping it until ManualStart supplies
 * one.
 */
#include "Game/Goal.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"

namespace Tarnwick {

void Goal::Reached(Engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && level_ && onReached_) {
        onReached_();
    }
}

} // namespace Tarnwick
