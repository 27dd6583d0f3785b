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
class RayQuery : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        Collider* collider;
        btVector3 normal;
        btScalar fraction;
    };

    RayQuery(LayerMask mask, bool hitTriggers, bool all) : mask_(mask), hitTriggers_(hitTriggers), all_(all) {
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
            hits.push_back({collider, normal, result.m_hitFraction});
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = object;
        hits.assign(1, Hit{collider, normal, result.m_hitFraction});
        return result.m_hitFraction;
    }

    std::vector<Hit> hits;

private:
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

    LayerMask mask_;
    bool hitTriggers_;
    bool all_;
};

} // namespace

Transform& RaycastHit::transform() const {
    return collider->transform();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask,
                                                QueryTriggerInteraction queryTriggerInteraction) {
    std::vector<RaycastHit> hits =
        Cast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, false);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask layerMask,
                                                 QueryTriggerInteraction queryTriggerInteraction) {
    return Cast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, true);
}

std::vector<RaycastHit> PhysicsWorld::Cast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask layerMask,
                                           QueryTriggerInteraction interaction, bool all) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return {};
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
    RayQuery query(layerMask, hitTriggers, all);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * reach);
    bullet_->world.rayTest(from, to, query);

    std::vector<RaycastHit> hits;
    hits.reserve(query.hits.size());
    for (const RayQuery::Hit& hit : query.hits) {
        RaycastHit result;
        result.distance = hit.fraction * reach;
        if (result.distance > maxDistance) {
            continue;
        }
        result.point = origin + unit * result.distance;
        const glm::vec3 normal = ToGlm(hit.normal);
        result.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : -unit;
        result.collider = hit.collider;
        result.rigidbody = hit.collider->binding().owner;
        hits.push_back(result);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace Engine
