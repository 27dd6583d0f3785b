#pragma once

// The Bullet objects behind a PhysicsWorld. Internal to Engine/Physics.

#include "Engine/Physics/PairFilter.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

struct PhysicsWorld::Bullet {
    explicit Bullet(const LayerCollisionMatrix& matrix)
        : dispatcher(&configuration), filter(matrix),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects are re-boxed by hand when they move; only moving ones need it every step.
        world.setForceUpdateAllAabbs(false);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world;
};

} // namespace Engine
