#pragma once

// Bullet's discrete dynamics world with steady steps that do not allocate. Internal to Engine/Physics.

#include <btBulletDynamicsCommon.h>

namespace Engine {

// Bullet releases the predictive contacts of fast bodies at the start of every step with the
// array's clear(), which frees its storage, so every step that makes one allocates again. This
// world releases them the same way and in the same order but keeps the array's capacity.
class BulletDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

} // namespace Engine
