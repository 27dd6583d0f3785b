#pragma once

#include "Engine/Physics/Joint.h"

namespace Engine {

// Angle limits of a hinge, in degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("min", min);
        v("max", max);
    }
};

// Lets the bodies turn about `axis` through the anchor, within `limits` when `useLimits`.
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);

    template <class V>
    void Fields(V& v) {
        Joint::Fields(v);
        v("useLimits", useLimits_);
        v("limits", limits_);
    }

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;

private:
    bool useLimits_ = false;
    JointLimits limits_;
};

} // namespace Engine
