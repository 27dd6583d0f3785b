/*
 * Describes a box by centre and size, and derives its Bullet shape, closest point and world bounds
 * from the same scaled half extents, so the three agree. Both setters report the change through
 * ShapeChanged after storing the new value.
 */
#include "Engine/Physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace Engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const {
    // The absolute value keeps a mirrored scale usable: size 2 at scale -3 gives a half extent of
    // 3.
    return glm::abs(size_ * scale) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale, bool /*movable*/) const {
    const glm::vec3 half = HalfExtents(scale);
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    const float thinnest = std::min({half.x, half.y, half.z});
    // A thinnest half extent of 0.02 gives a margin of 0.01; from 0.08 up it stays at 0.04.
    box->setMargin(std::clamp(thinnest * 0.5f, 0.0f, 0.04f));
    return box;
}

glm::vec3 BoxCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    const glm::vec3 half = HalfExtents(scale);
    // A point already inside the box comes back unchanged.
    return glm::clamp(point, -half, half);
}

Bounds BoxCollider::WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                                const glm::vec3& scale) const {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    const glm::vec3 half = HalfExtents(scale);
    glm::vec3 reach(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Sums how far each turned box axis extends along the world axes: a unit half-extent box
        // turned 45 degrees about z reaches about 1.41 in x and y.
        reach += glm::abs(glm::column(turn, axis)) * half[axis];
    }
    Bounds bounds;
    bounds.Encapsulate(centre - reach);
    bounds.Encapsulate(centre + reach);
    return bounds;
}

} // namespace Engine
