/*
 * Turns a shared collision mesh into a Bullet shape, and answers nearest-point and bounds queries
 * on the same vertices. HasTriangles guards all three paths, because the code after it indexes
 * vertices without checks. Shapes are either a hull with its own copy of the scaled points or a
 * triangle shape that reads the mesh's arrays in place. Queries apply the scale to the vertices
 * themselves and do not use the created shape.
 */
#include "Engine/Physics/MeshCollider.h"

#include "Engine/Physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <glm/geometric.hpp>
#include <limits>

namespace Engine {

namespace {

// The triangle arrays Bullet reads, kept alive beside the shape that reads them.
struct TriangleArrays {
    // Bullet gets raw pointers into the mesh's vectors, not copies, so the mesh must stay alive
    // and its vectors must not reallocate while the shape exists. The body reads `mesh` because
    // `source` has been moved from.
    TriangleArrays(std::shared_ptr<const CollisionMesh> source, const glm::vec3& scale)
        : mesh(std::move(source)) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->triangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
        part.m_numVertices = static_cast<int>(mesh->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
        part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        arrays.addIndexedMesh(part, PHY_INTEGER);
        // The stored vertices stay unscaled, so colliders with different scales can share one
        // mesh.
        arrays.setScaling(ToBullet(scale));
    }
    std::shared_ptr<const CollisionMesh> mesh;
    btTriangleIndexVertexArray arrays;
};

// A static triangle-mesh shape that owns the arrays it was built from (base-from-member: the arrays
// exist before the shape that builds its tree over them, and outlive it).
class OwningTriangleMeshShape : private TriangleArrays, public btBvhTriangleMeshShape {
public:
    OwningTriangleMeshShape(std::shared_ptr<const CollisionMesh> source, const glm::vec3& scale)
        : TriangleArrays(std::move(source), scale), btBvhTriangleMeshShape(&arrays, true) {}
};

std::unique_ptr<btConvexHullShape> MakeHull(const CollisionMesh& mesh, const glm::vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& vertex : mesh.vertices) {
        // Passing false puts off the bounding box update, which would otherwise run for every
        // point; recalcLocalAabb below then does it once and must not be dropped.
        hull->addPoint(ToBullet(vertex * scale), false);
    }
    hull->recalcLocalAabb();
    return hull;
}

// Nearest point to p on triangle abc (Ericson, Real-Time Collision Detection, 5.1.5).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    // The point lies behind a along both edges that leave it, so the corner itself is nearest. The
    // tests at b and c work the same way.
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    // vc, vb and va are the unnormalised weights of c, b and a; one that is zero or less puts the
    // point on or beyond the opposite edge. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0),
    // d1 is 4, d3 is -12 and vc is -128, so the result lies 4/16 along ab, at (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return a + ab * (d1 / (d1 - d3));
    }
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // The projection falls inside the face. For the same triangle and p (1,1,5), va is 128 and vb
    // and vc are 64, so both edges get 0.25 and the result is (1,1,0).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

} // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    sharedMesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ != convex) {
        convex_ = convex;
        ShapeChanged();
    }
}

bool MeshCollider::HasTriangles() const {
    if (sharedMesh_ == nullptr || sharedMesh_->triangleCount() == 0) {
        return false;
    }
    // A mesh with an index past its vertices is unusable as a whole.
    const std::size_t vertexCount = sharedMesh_->vertices.size();
    // Valid indices run to vertexCount - 1: with 4 vertices, an index of 4 rejects the mesh. Each
    // call scans the whole list until it finds a bad one.
    for (std::uint32_t index : sharedMesh_->indices) {
        if (index >= vertexCount) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale, bool movable) const {
    if (!HasTriangles()) {
        // Callers get a real shape that collides with nothing instead of a null pointer.
        return std::make_unique<btEmptyShape>();
    }
    if (convex_ || movable) {
        auto hull = MakeHull(*sharedMesh_, scale);
        hull->optimizeConvexHull();
        return hull;
    }
    // The shape shares ownership of the mesh, so SetSharedMesh can replace the collider's pointer
    // without freeing arrays an existing shape still reads.
    return std::make_unique<OwningTriangleMeshShape>(sharedMesh_, scale);
}

glm::vec3 MeshCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    if (!HasTriangles()) {
        return glm::vec3(0.0f);
    }
    if (convex_) {
        auto hull = MakeHull(*sharedMesh_, scale);
        // A convex hull shape has a nonzero margin by default, which would push the measured
        // surface outwards. The probe has radius 0 and so acts as a point.
        hull->setMargin(0.0f);
        btSphereShape probe(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver penetration;
        btGjkPairDetector detector(hull.get(), &probe, &simplex, &penetration);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA.setIdentity();
        input.m_transformB.setIdentity();
        input.m_transformB.setOrigin(ToBullet(point));
        btPointCollector result;
        detector.getClosestPoints(input, result, nullptr);
        // A point on or inside the hull is its own nearest point.
        if (!result.m_hasResult || result.m_distance <= 0.0f) {
            return point;
        }
        // The collector's point lies on the probe; the hull's nearest point is `distance` further
        // along the normal, which points from the probe towards the hull.
        return ToGlm(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
    }
    const auto& vertices = sharedMesh_->vertices;
    const auto& indices = sharedMesh_->indices;
    glm::vec3 best = point;
    float bestDistance = std::numeric_limits<float>::max();
    // The bound drops an incomplete last triple: 7 indices visit i = 0 and i = 3 only.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 candidate =
            ClosestOnTriangle(point, vertices[indices[i]] * scale, vertices[indices[i + 1]] * scale,
                              vertices[indices[i + 2]] * scale);
        const glm::vec3 offset = candidate - point;
        // Squared distance orders candidates the same way without a square root; on a tie the
        // earlier triangle stays.
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

Bounds MeshCollider::WorldBounds(const glm::vec3& centre, const glm::quat& rotation,
                                 const glm::vec3& scale) const {
    Bounds bounds;
    if (!HasTriangles()) {
        bounds.Encapsulate(centre);
        return bounds;
    }
    for (const glm::vec3& vertex : sharedMesh_->vertices) {
        // Scale, then rotation, then translation. Taking every vertex gives bounds that also
        // enclose the convex hull, so both kinds of shape are covered.
        bounds.Encapsulate(centre + rotation * (vertex * scale));
    }
    return bounds;
}

} // namespace Engine
