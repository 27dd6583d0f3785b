/*
 * Implements a capsule as a segment along one local axis with a radius around it. The shape
 * builder, the nearest-point query and the world box all start from ScaledShape, so they agree on
 * how scale changes the dimensions. The setters store a value and then report the change through
 * ShapeChanged.
 */
#include "Engine/Physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(std::int32_t direction) {
    direction_ = direction;
    ShapeChanged();
}

// The radius grows with the larger of the two scales across the axis, the length with the scale
// along it. Radius 0.5, height 2, direction 1 and scale (1, 3, 2) give radius 0.5 * 2 = 1, half
// length 3 and half segment 3 - 1 = 2. Signs are dropped, so mirroring leaves the size unchanged.
CapsuleCollider::Scaled CapsuleCollider::ScaledShape(const glm::vec3& scale) const {
    // An out-of-range direction would index past the vector's three components.
    const int axis = std::clamp(direction_, 0, 2);
    const glm::vec3 size = glm::abs(scale);
    const float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
    const float radius = std::abs(radius_) * across;
    const float halfLength = std::abs(height_) * size[axis] * 0.5f;
    return {axis, radius, std::max(0.0f, halfLength - radius)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale,
                                                               bool /*movable*/) const {
    const Scaled shape = ScaledShape(scale);
    // Bullet's capsule takes the distance between the cap centres, not the whole length.
    const float segment = shape.halfSegment * 2.0f;
    switch (shape.axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(shape.radius, segment);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(shape.radius, segment);
    default:
        return std::make_unique<btCapsuleShape>(shape.radius, segment);
    }
}

// Projects the point onto the segment, then pulls it in to the radius. With radius 1 and half
// segment 2 along y, (0, 7, 0) projects to (0, 2, 0) and yields (0, 3, 0).
glm::vec3 CapsuleCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    const Scaled shape = ScaledShape(scale);
    glm::vec3 axis(0.0f);
    axis[shape.axis] = 1.0f;
    const glm::vec3 onSegment =
        axis * std::clamp(glm::dot(point, axis), -shape.halfSegment, shape.halfSegment);
    const glm::vec3 away = point - onSegment;
    const float distance = glm::length(away);
    // A point on the segment has distance 0 and takes the first branch, so the division is not
    // reached with zero.
    return distance <= shape.radius ? point : onSegment + away * (shape.radius / distance);
}

// The two cap spheres bound the whole capsule, so two opposite corners of each sphere's box are
// enough.
Bounds CapsuleCollider::WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                                    const glm::vec3& scale) const {
    const Scaled shape = ScaledShape(scale);
    glm::vec3 axis(0.0f);
    axis[shape.axis] = 1.0f;
    const glm::vec3 end = rotation * axis * shape.halfSegment;
    const glm::vec3 reach(shape.radius);
    Bounds bounds;
    bounds.Encapsulate(centre + end - reach);
    bounds.Encapsulate(centre + end + reach);
    bounds.Encapsulate(centre - end - reach);
    bounds.Encapsulate(centre - end + reach);
    return bounds;
}

} // namespace Engine
