// Ray casts against the physics world.

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/PhysicsWorldBullet.h"
#include "Engine/Physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

namespace {

// Collects ray hits on colliders of the asked layers, triggers only when asked. Filtering happens
// per collider: a body made of colliders on several layers lets the ray through the excluded ones.
// Hits are written as they come into the caller's list, so a query allocates nothing once that
// list has grown to the hits a ray meets.
class RayQuery : public btCollisionWorld::RayResultCallback {
public:
    // The ray as the caller asked for it: from `origin` along the unit `direction`, cast `reach` far;
    // hits past `maxDistance` are dropped.
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
        float reach;
        float maxDistance;
    };

    RayQuery(LayerMask mask, bool hitTriggers, bool all, const Ray& ray, std::vector<RaycastHit>& hits)
        : hits_(hits), ray_(ray), mask_(mask), hitTriggers_(hitTriggers), all_(all) {
        // Triangles are solid from their outer side only.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* link = static_cast<const PhysicsObjectLink*>(object->getUserPointer());
        if (link == nullptr || !link->solid) {
            return false;
        }
        if (link->kind == PhysicsObjectLink::Kind::Trigger && !hitTriggers_) {
            return false;
        }
        return link->collider == nullptr || Layers::Contains(mask_, link->collider->gameObject().layer());
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        const auto* link = static_cast<const PhysicsObjectLink*>(object->getUserPointer());
        Collider* collider =
            link->collider != nullptr ? link->collider : ChildOf(*link, *object, result.m_localShapeInfo);
        if (collider == nullptr || !Layers::Contains(mask_, collider->gameObject().layer())) {
            return m_closestHitFraction; // passes through
        }
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (all_) {
            Add(*collider, normal, result.m_hitFraction);
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = object;
        hits_.clear();
        Add(*collider, normal, result.m_hitFraction);
        return result.m_hitFraction;
    }

private:
    void Add(Collider& collider, const btVector3& normal, btScalar fraction) {
        RaycastHit hit;
        hit.distance = fraction * ray_.reach;
        if (hit.distance > ray_.maxDistance) {
            return;
        }
        hit.point = ray_.origin + ray_.direction * hit.distance;
        const glm::vec3 worldNormal = ToGlm(normal);
        hit.normal = glm::length(worldNormal) > 0.0f ? glm::normalize(worldNormal) : -ray_.direction;
        hit.collider = &collider; // the body is filled in by the world, which sees the binding
        hits_.push_back(hit);
    }

    // The child of a compound body that the ray met. Bullet names it by its index unless the child
    // is a triangle mesh, which names its triangle instead (then it is the body's first mesh).
    static Collider* ChildOf(const PhysicsObjectLink& link, const btCollisionObject& object,
                             const btCollisionWorld::LocalShapeInfo* info) {
        if (link.parts == nullptr || link.parts->empty()) {
            return nullptr;
        }
        const auto& solids = *link.parts;
        if (info != nullptr && info->m_shapePart == -1 && info->m_triangleIndex >= 0 &&
            static_cast<std::size_t>(info->m_triangleIndex) < solids.size()) {
            return solids[static_cast<std::size_t>(info->m_triangleIndex)];
        }
        if (const auto* compound = dynamic_cast<const btCompoundShape*>(object.getCollisionShape())) {
            for (int i = 0; i < compound->getNumChildShapes() && static_cast<std::size_t>(i) < solids.size();
                 ++i) {
                if (compound->getChildShape(i)->isConcave()) {
                    return solids[static_cast<std::size_t>(i)];
                }
            }
        }
        return solids.front();
    }

    std::vector<RaycastHit>& hits_;
    Ray ray_;
    LayerMask mask_;
    bool hitTriggers_;
    bool all_;
};

// Nearest first, equal distances in the order Bullet found them. A ray meets a handful of colliders:
// an insertion sort keeps that order without the buffer a stable sort takes from the heap.
void SortByDistance(std::vector<RaycastHit>& hits) {
    const auto nearer = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
    constexpr std::size_t kInPlace = 32;
    if (hits.size() > kInPlace) {
        std::stable_sort(hits.begin(), hits.end(), nearer);
        return;
    }
    for (std::size_t i = 1; i < hits.size(); ++i) {
        const RaycastHit moving = hits[i];
        std::size_t j = i;
        for (; j > 0 && nearer(moving, hits[j - 1]); --j) {
            hits[j] = hits[j - 1];
        }
        hits[j] = moving;
    }
}

} // namespace

Transform& RaycastHit::transform() const {
    return collider->transform();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask,
                                                QueryTriggerInteraction queryTriggerInteraction) {
    // Ray casts run no game code, so one scratch list serves every closest-hit query.
    Cast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, false, closestHit_);
    if (closestHit_.empty()) {
        return std::nullopt;
    }
    return closestHit_.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask layerMask,
                                                 QueryTriggerInteraction queryTriggerInteraction) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, layerMask, queryTriggerInteraction, hits);
    return hits;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              LayerMask layerMask, QueryTriggerInteraction queryTriggerInteraction,
                              std::vector<RaycastHit>& hits) {
    Cast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, true, hits);
}

void PhysicsWorld::Cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask layerMask, QueryTriggerInteraction interaction, bool all,
                        std::vector<RaycastHit>& hits) {
    hits.clear();
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return;
    }
    const glm::vec3 unit = direction / length;
    SyncTransforms();

    // An endless ray ends past the farthest corner of everything in the world: Bullet casts segments,
    // and a needlessly long one costs precision.
    btVector3 worldMin;
    btVector3 worldMax;
    bullet_->broadphase.getBroadphaseAabb(worldMin, worldMax);
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) != 0 ? worldMax.x() : worldMin.x(),
                              (corner & 2) != 0 ? worldMax.y() : worldMin.y(),
                              (corner & 4) != 0 ? worldMax.z() : worldMin.z());
        reach = std::max(reach, glm::length(point - origin));
    }
    reach = std::min(maxDistance, reach + 1.0f);

    const bool hitTriggers = interaction == QueryTriggerInteraction::UseGlobal
                                 ? queriesHitTriggers_
                                 : interaction == QueryTriggerInteraction::Collide;
    RayQuery query(layerMask, hitTriggers, all, {origin, unit, reach, maxDistance}, hits);
    bullet_->world.rayTest(ToBullet(origin), ToBullet(origin + unit * reach), query);
    for (RaycastHit& hit : hits) {
        hit.rigidbody = hit.collider->binding().owner;
    }
    SortByDistance(hits);
}

} // namespace Engine
