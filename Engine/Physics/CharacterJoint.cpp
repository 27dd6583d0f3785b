/*
 * Builds a Bullet cone-twist constraint from limits kept in degrees. The setters store new values
 * and then call SettingsChanged; the limits are read when CreateConstraint runs.
 */
#include "Engine/Physics/CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace Engine {

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    swingAxis_ = axis;
    SettingsChanged();
}

// Both ends are stored before the single notification, so it does not see a half-updated range.
void CharacterJoint::SetTwistLimits(float low, float high) {
    lowTwistLimit_ = low;
    highTwistLimit_ = high;
    SettingsChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    SettingsChanged();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                    const btTransform& frameInOwn,
                                                                    const btTransform& frameInOther) const {
    // Bullet's cone twists about the frame's x axis; its first swing span turns about z, the second
    // about y (the swing axis).
    auto joint = std::make_unique<btConeTwistConstraint>(own, other, frameInOwn, frameInOther);
    // The cone takes one symmetric twist span, so the defaults -20 and 70 allow 70 degrees either
    // way.
    const float twist = std::max(std::abs(lowTwistLimit_), std::abs(highTwistLimit_));
    // Bullet expects radians, and the absolute values make a negative swing limit count by its
    // size.
    joint->setLimit(glm::radians(std::abs(swing2Limit_)), glm::radians(std::abs(swing1Limit_)),
                    glm::radians(twist));
    return joint;
}

} // namespace Engine
