/*
 * Describes a box to the base collider, which places it in the world: the scaled centre is
 * computed here, while the Bullet shape, nearest point and world box are overridden elsewhere.
 */
#pragma once

#include "Engine/Physics/Collider.h"

namespace Engine {

// A box of `size` around `center`, both in the object's local (scaled) frame.
class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

    template <class V>
    void Fields(V& v) {
        // The base fields are visited first, so a visitor sees isTrigger and material before the
        // box's own two.
        Collider::Fields(v);
        v("center", center_);
        v("size", size_);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool movable) const override;
    // Multiplies per axis and keeps the sign: a centre x of 2 under scale -1 lands at -2.
    glm::vec3 ScaledCenter(const glm::vec3& scale) const override { return center_ * scale; }
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    Bounds WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                       const glm::vec3& scale) const override;

private:
    glm::vec3 HalfExtents(const glm::vec3& scale) const;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace Engine
