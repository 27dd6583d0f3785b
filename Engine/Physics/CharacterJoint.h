#pragma once

#include "Engine/Physics/Joint.h"

namespace Engine {

// A ball-and-socket joint for limbs: the connected side twists about `axis` and swings about
// `swingAxis` and the axis across both, within limits in degrees. Twisting is limited to the larger
// of |lowTwistLimit| and |highTwistLimit| either way.
class CharacterJoint : public Joint {
public:
    glm::vec3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const glm::vec3& axis);
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void SetSwingLimits(float swing1, float swing2);

    template <class V>
    void Fields(V& v) {
        Joint::Fields(v);
        v("swingAxis", swingAxis_);
        v("lowTwistLimit", lowTwistLimit_);
        v("highTwistLimit", highTwistLimit_);
        v("swing1Limit", swing1Limit_);
        v("swing2Limit", swing2Limit_);
    }

protected:
    glm::vec3 SecondaryAxis() const override { return swingAxis_; }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;

private:
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

} // namespace Engine
