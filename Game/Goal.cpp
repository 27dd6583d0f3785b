#include "Game/Goal.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Game/Level.h"

void Goal::Reached(Engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && _level) {
        _level->ForceClear();
    }
}
