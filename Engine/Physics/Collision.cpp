/*
 * Forwards both lookups to the other collider, which must be set before either is called.
 */
#include "Engine/Physics/Collision.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"

namespace Engine {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return collider->transform();
}

} // namespace Engine
