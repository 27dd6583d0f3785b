/*
 * Stores the hinge settings, reporting each change through SettingsChanged, and builds a Bullet
 * hinge from them.
 */
#include "Engine/Physics/HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <glm/trigonometric.hpp>

namespace Engine {

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    SettingsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    SettingsChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const {
    // Bullet hinges turn about their frame's z axis: move the joint axis (x) there.
    const btTransform toHinge(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
    // The matrix's third column is (1, 0, 0), so hinge z becomes joint x. It multiplies on the
    // right because the turn happens inside each joint frame, leaving the anchor in place.
    auto hinge =
        std::make_unique<btHingeConstraint>(own, other, frameInOwn * toHinge, frameInOther * toHinge);
    if (useLimits_) {
        // Bullet takes radians: 90 degrees goes in as about 1.571.
        hinge->setLimit(glm::radians(limits_.min), glm::radians(limits_.max));
    }
    return hinge;
}

} // namespace Engine
