/*
 * Declares a sphere collider whose centre and radius are stored unscaled, with the world scale
 * passed in whenever geometry is needed.
 */
#pragma once

#include "Engine/Physics/Collider.h"

namespace Engine {

// A sphere of `radius` around `center`. The radius grows with the largest axis of the world scale.
class SphereCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    template <class V>
    void Fields(V& v) {
        // The base class's fields are visited before the sphere's own.
        Collider::Fields(v);
        v("center", center_);
        v("radius", radius_);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool movable) const override;
    // The centre scales per axis and keeps its sign, unlike the radius: (1, 0, 0) under (-2, 1, 1)
    // moves to (-2, 0, 0).
    glm::vec3 ScaledCenter(const glm::vec3& scale) const override { return center_ * scale; }
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    Bounds WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                       const glm::vec3& scale) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace Engine
