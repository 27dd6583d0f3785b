/*
 * Supplies the geometry of a sphere collider to Bullet and to point and bounds queries. These all
 * go through ScaledRadius so that they agree on the size, and both setters call ShapeChanged after
 * storing their value.
 */
#include "Engine/Physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <glm/geometric.hpp>

namespace Engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

// Absolute values keep a mirrored scale from giving a negative radius: 0.5 under (1, -3, 2)
// becomes 1.5.
float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    const glm::vec3 size = glm::abs(scale);
    return std::abs(radius_) * std::max(size.x, std::max(size.y, size.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale,
                                                              bool /*movable*/) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

glm::vec3 SphereCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    const float radius = ScaledRadius(scale);
    const float distance = glm::length(point);
    // `point` is relative to the sphere's centre. Inside points return unchanged, which also
    // avoids dividing by a zero distance.
    return distance <= radius ? point : point * (radius / distance);
}

Bounds SphereCollider::WorldBounds(const glm::vec3& centre, const glm::quat& /*rotation*/,
                                   const glm::vec3& scale) const {
    const glm::vec3 reach(ScaledRadius(scale));
    Bounds bounds;
    bounds.Encapsulate(centre - reach);
    bounds.Encapsulate(centre + reach);
    return bounds;
}

} // namespace Engine
