/*
 * Decides from the two objects' links whether Bullet may pair them. needBroadphaseCollision
 * fetches the links from the proxies, and ShouldPair applies the rules, rejecting first and
 * accepting only at the end. Swapping the two sides gives the same answer.
 */
#include "Engine/Physics/PairFilter.h"

#include "Engine/Physics/PhysicsObjectLink.h"
#include "Engine/Physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace Engine {

namespace {
// The kind matters as well as the body: a trigger attached to a dynamic body does not count as
// one.
bool IsDynamicBody(const PhysicsObjectLink& link) {
    return link.kind == PhysicsObjectLink::Kind::Body && link.body != nullptr && !link.body->isKinematic();
}
} // namespace

bool PairFilter::ShouldPair(const PhysicsObjectLink& a, const PhysicsObjectLink& b,
                            const LayerCollisionMatrix& matrix) {
    if (!a.solid || !b.solid) {
        return false;
    }
    if (a.body == nullptr && b.body == nullptr) {
        return false; // two static things never meet
    }
    // Both being null is ruled out above, so equal pointers mean one shared body. A static
    // collider's null differs from any body and passes on.
    if (a.body == b.body) {
        return false; // parts of one body
    }
    if (matrix.Ignored(a.layer, b.layer)) {
        return false;
    }
    const bool trigger =
        a.kind == PhysicsObjectLink::Kind::Trigger || b.kind == PhysicsObjectLink::Kind::Trigger;
    // A trigger on a kinematic body pairs with a static collider, but a solid kinematic body does
    // not; that needs a dynamic side.
    return trigger || IsDynamicBody(a) || IsDynamicBody(b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* link0 = static_cast<const PhysicsObjectLink*>(object0->getUserPointer());
    const auto* link1 = static_cast<const PhysicsObjectLink*>(object1->getUserPointer());
    if (link0 == nullptr || link1 == nullptr) {
        // Objects added to the Bullet world by hand keep Bullet's own group test.
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    return ShouldPair(*link0, *link1, matrix_);
}

} // namespace Engine
