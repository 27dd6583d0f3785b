#pragma once

// The Bullet side of colliders and bodies: kept by the components, run by the physics world.
// Internal to Engine/Physics.

#include "Engine/Physics/EventReceivers.h"
#include "Engine/Physics/PhysicsObjectLink.h"

#include <btBulletDynamicsCommon.h>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// A transform's world placement as the physics world last read or wrote it.
struct ObservedPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static ObservedPose Of(const Transform& transform);
    // Equal within float noise of matrix round trips through a hierarchy.
    bool SamePlacement(const ObservedPose& other) const;
};

struct ColliderBinding {
    PhysicsObjectLink link;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 shapeScale{1.0f}; // the world scale the shape was built for
    bool shapeMovable = false;  // built to move with a body (non-convex meshes become hulls)
    // The collider's own collision object when it is static or a trigger; a body's solid colliders
    // are children of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    Rigidbody* owner = nullptr; // the body it belongs to; null when static
    bool partOfBody = false;    // a child of the owner's shape
    // Pose of the shape relative to the owner body (triggers that follow a body, body children).
    btTransform offset = btTransform::getIdentity();
    ObservedPose observed; // placement of the collider's object at the last sync
    // The transform's placement version when a static collider was last checked for changes; 0: never.
    std::uint64_t checkedPlacement = 0;
    bool dirty = true;        // shape or role must be rebuilt
    bool shapeStays = false;  // with dirty: only the role changed (trigger or solid), the shape is kept
    std::size_t index = 0;    // position in the world's collider list
    EventReceivers receivers; // of the collider's object
};

struct RigidbodyBinding {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btEmptyShape> emptyShape; // the shape of a body without solid colliders
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> solids; // the compound's children in order, or the one direct shape
    PhysicsObjectLink link;
    bool inWorld = false;
    bool shapeDirty = true;
    bool placed = false;  // the body took its transform's placement once
    ObservedPose written; // the transform's placement after the world last wrote or read it
    std::optional<glm::vec3> targetPosition;
    std::optional<glm::quat> targetRotation;
    bool writeBack = false; // the step moves it: write the transform afterwards
    glm::vec3 velocityBeforeStep{0.0f};
    float dampingStep = -1.0f; // the step length the Bullet damping was computed for
    int depth = 0;             // hierarchy depth: parents write their transforms before children
    std::size_t index = 0;     // position in the world's body list
    EventReceivers receivers;  // of the body's object
};

} // namespace Engine
