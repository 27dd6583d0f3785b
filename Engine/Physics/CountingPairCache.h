#pragma once

// Internal to Engine/Physics.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Engine {

// Bullet's hashed pair cache, keeping count of the pairs each of the world's objects is in (in its
// PhysicsObjectLink). Bullet finds an object's pairs by walking every pair of the world, twice as the
// object leaves; most of a level (its static geometry) is in no pair, and with the count those leave
// without a walk. What Bullet keeps and in which order is unchanged: only walks that would find
// nothing are left out. Objects without a link are walked for as before.
class CountingPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
};

} // namespace Engine
