#pragma once

// The Bullet objects behind a PhysicsWorld. Internal to Engine/Physics.

#include "Engine/Physics/PairFilter.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

struct PhysicsWorld::Bullet {
    explicit Bullet(const LayerCollisionMatrix& matrix)
        : configuration(PoolSizes()), dispatcher(&configuration), filter(matrix),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects are re-boxed by hand when they move; only moving ones need it every step.
        world.setForceUpdateAllAabbs(false);
    }

    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB written
    // through when the world is made. The game's busiest levels keep about 110 pairs at once; past
    // the pools' end Bullet takes further ones from the heap, so these are sizes, not limits.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world;
};

} // namespace Engine
