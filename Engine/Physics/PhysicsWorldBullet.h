#pragma once

// The Bullet objects behind a PhysicsWorld. Internal to Engine/Physics.

#include "Engine/Physics/BulletDynamicsWorld.h"
#include "Engine/Physics/BulletSolver.h"
#include "Engine/Physics/CountingPairCache.h"
#include "Engine/Physics/PairFilter.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace Engine {

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (4.4 MB, taken
// at start, and every entry written when the pool is made, so all of it is resident). The shipped
// levels peak near a hundred of each (120 over forty levels of bot play); a pool that runs out falls
// back to Bullet's heap (our block pool), so a bigger level only allocates more, it does not fail.
inline btDefaultCollisionConstructionInfo PooledCollisionInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Bullet {
    explicit Bullet(const LayerCollisionMatrix& matrix)
        : configuration(PooledCollisionInfo()), dispatcher(&configuration), broadphase(&pairs),
          filter(matrix), world(&dispatcher, &broadphase, &solver, &configuration) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects are re-boxed by hand when they move; only moving ones need it every step.
        world.setForceUpdateAllAabbs(false);
        // The islands' union-find list is resized to the body count every step and keeps its
        // storage: sized for the solver's bodies now, so new peaks in play do not grow it.
        world.getSimulationIslandManager()->getUnionFind().allocate(BulletSolver::kBodies);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    CountingPairCache pairs; // before the broadphase, which uses it
    btDbvtBroadphase broadphase;
    BulletSolver solver;
    PairFilter filter;
    BulletDynamicsWorld world;
};

} // namespace Engine
