#pragma once

#include "Engine/Physics/Joint.h"

namespace Engine {

// Holds the two bodies in the placement they had when the joint formed.
class FixedJoint : public Joint {
public:
    template <class V>
    void Fields(V& v) {
        Joint::Fields(v);
    }

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;
};

} // namespace Engine
