#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Physics/PhysicsMaterial.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

class btCollisionShape;

namespace Engine {

class EventReceivers;
class PhysicsWorld;
class Rigidbody;
struct ColliderBinding;

// A shape in the physics world. It belongs to the nearest enabled Rigidbody on its object or an
// ancestor and moves with it; without one it is static (moving its transform moves it). Its layer
// is its object's layer. A trigger reports overlaps (PhysicsEvents) instead of colliding. Shapes
// take the object's world scale.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);

    // The body this collider belongs to; none for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider.
    Bounds bounds() const;
    // The point of the collider nearest to `position` (world space); `position` itself when it is
    // inside the collider.
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger_);
        v("material", material_);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // Subclasses call it when a dimension changed: the world rebuilds the shape at its next sync.
    void ShapeChanged();

    // The shape with its dimensions scaled by `scale` (the object's world scale), centred on the
    // shape's own centre. `movable`: it will move with a body, so it must be convex.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool movable) const = 0;
    // The shape's centre in the object's frame, scaled.
    virtual glm::vec3 ScaledCenter(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }
    // The point of the shape nearest to `point`; both relative to the shape's centre, in the object's
    // rotated but unscaled frame.
    virtual glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const = 0;
    // The world box around the shape centred at `centre` and turned by `rotation`.
    virtual Bounds WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                               const glm::vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend EventReceivers& ReceiversCacheOf(Collider& collider);
    ColliderBinding& binding() const { return *binding_; }
    // World placement of the shape's centre.
    void ShapePlacement(glm::vec3& centre, glm::quat& rotation, glm::vec3& scale) const;

    std::unique_ptr<ColliderBinding> binding_;
    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0; // given by the world at the first registration; orders contact pairs
    bool isTrigger_ = false;
    PhysicsMaterial material_;
};

} // namespace Engine
