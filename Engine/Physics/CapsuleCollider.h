#pragma once

#include "Engine/Physics/Collider.h"

#include <cstdint>

namespace Engine {

// A capsule around `center` along the local axis `direction` (0 = x, 1 = y, 2 = z). `height` is the
// whole length, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    std::int32_t direction() const { return direction_; }
    void SetDirection(std::int32_t direction);

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("center", center_);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool movable) const override;
    glm::vec3 ScaledCenter(const glm::vec3& scale) const override { return center_ * scale; }
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    Bounds WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                       const glm::vec3& scale) const override;

private:
    struct Scaled {
        int axis;
        float radius;
        float halfSegment; // half the distance between the caps' centres
    };
    Scaled ScaledShape(const glm::vec3& scale) const;

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    std::int32_t direction_ = 1;
};

} // namespace Engine
