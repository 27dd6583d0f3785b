/*
 * Builds Bullet's fixed constraint directly from the two joint frames, one in each body's space,
 * so the solver holds them together in position and rotation.
 */
#include "Engine/Physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace Engine {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const {
    return std::make_unique<btFixedConstraint>(own, other, frameInOwn, frameInOther);
}

} // namespace Engine
