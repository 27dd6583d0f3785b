#pragma once

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/CollisionMesh.h"

#include <memory>

namespace Engine {

// A collider made of a triangle mesh. A static one collides with its triangles as they are; a
// `convex` one is the convex hull of the vertices. A mesh that moves with a body is always used as
// its convex hull (moving triangle soups do not collide reliably). Without a mesh, or with an index
// past its vertices, it collides with nothing.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("sharedMesh", sharedMesh_);
        v("convex", convex_);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool movable) const override;
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    Bounds WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                       const glm::vec3& scale) const override;

private:
    bool HasTriangles() const;

    std::shared_ptr<const CollisionMesh> sharedMesh_;
    bool convex_ = false;
};

} // namespace Engine
