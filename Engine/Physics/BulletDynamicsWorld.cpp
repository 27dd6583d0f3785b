/*
 * Hands the previous step's predictive manifolds back to the dispatcher, then has Bullet make new
 * ones.
 */
#include "Engine/Physics/BulletDynamicsWorld.h"

namespace Engine {

void BulletDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    }
    m_predictiveManifolds.resize(0);
    // Element 0 may not be addressed when the array is empty.
    if (m_nonStaticRigidBodies.size() > 0) {
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    }
}

} // namespace Engine
