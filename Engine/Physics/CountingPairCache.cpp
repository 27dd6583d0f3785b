/*
 * Keeps the pair count in each linked object equal to its share of the cache, then uses a count of
 * zero to skip per-proxy walks. Adds and removes run the base class first and adjust both objects'
 * counts if the cache size moved. The two per-proxy methods read the count and otherwise hand over
 * to Bullet.
 */
#include "Engine/Physics/CountingPairCache.h"

#include "Engine/Physics/PhysicsObjectLink.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <cstdint>
#include <initializer_list>

namespace Engine {

namespace {

// The pair count of the object behind `proxy`; null for an object the world did not add.
std::int32_t* PairCountOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* link = object != nullptr ? static_cast<PhysicsObjectLink*>(object->getUserPointer()) : nullptr;
    return link != nullptr ? &link->pairs : nullptr;
}

void AddToCounts(const btBroadphaseProxy* proxy0, const btBroadphaseProxy* proxy1, std::int32_t change) {
    for (const btBroadphaseProxy* proxy : {proxy0, proxy1}) {
        if (std::int32_t* count = PairCountOf(proxy)) {
            *count += change;
        }
    }
}

bool InNoPair(const btBroadphaseProxy* proxy) {
    const std::int32_t* count = PairCountOf(proxy);
    // No link means no count, so the answer is false and the caller falls back to the full walk.
    return count != nullptr && *count == 0;
}

} // namespace

btBroadphasePair* CountingPairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                        btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // The returned pointer can't serve as the test: a pair already cached is returned too. Adding
    // the same two proxies twice must leave each count at 1.
    if (getNumOverlappingPairs() != before) {
        AddToCounts(proxy0, proxy1, +1);
    }
    return pair;
}

void* CountingPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                               btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* userInfo = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // The size decides again, as the returned user info may be null even for a pair that was
    // removed.
    if (getNumOverlappingPairs() != before) {
        AddToCounts(proxy0, proxy1, -1);
    }
    return userInfo;
}

void CountingPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!InNoPair(proxy)) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
}

void CountingPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                              btDispatcher* dispatcher) {
    if (!InNoPair(proxy)) {
        // Bullet's walk removes its matches through the virtual removeOverlappingPair above, which
        // lowers both counts; lowering them here as well would count each removal twice.
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
}

} // namespace Engine
