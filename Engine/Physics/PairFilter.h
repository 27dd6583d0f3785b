#pragma once

#include "Engine/Physics/LayerCollisionMatrix.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Engine {

struct PhysicsObjectLink;

// Decides which Bullet objects are paired for contacts, in place of Bullet's collision groups (which
// never pair kinematic or static triggers with static colliders). Pairs need both layers to collide,
// at least one moving side (a body, or a trigger that follows one), two different bodies, and for
// two solid colliders a dynamic body among them. Internal to Engine/Physics.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& matrix) : matrix_(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    static bool ShouldPair(const PhysicsObjectLink& a, const PhysicsObjectLink& b,
                           const LayerCollisionMatrix& matrix);

private:
    const LayerCollisionMatrix& matrix_;
};

} // namespace Engine
