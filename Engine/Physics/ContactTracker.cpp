/*
 * Compares the touching pairs of this step with those of the last and appends the differences as
 * events. Collect turns manifolds into pairs, sorts them, drops duplicates, merges them against
 * previous_ and then swaps the lists. Forget takes a departing collider out of previous_ between
 * steps, so that the next Collect does not report a collider that is gone. Both lists must stay
 * sorted by key for the merge to work.
 */
#include "Engine/Physics/ContactTracker.h"

#include "Engine/Core/ReserveGrowing.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace Engine {

// Including the manifold index makes the order of equal keys definite, so the same manifold
// survives when duplicates are dropped.
bool ContactTracker::Pair::operator<(const Pair& other) const {
    return std::tie(low, high, trigger, manifold) <
           std::tie(other.low, other.high, other.trigger, other.manifold);
}

// Leaves out the manifold index, which may differ between steps for the same pair.
bool ContactTracker::Pair::KeyBefore(const Pair& other) const {
    return std::tie(low, high, trigger) < std::tie(other.low, other.high, other.trigger);
}

// A link names either one collider or a list of parts; null comes back when it has neither or the
// child index is out of range.
Collider* ContactTracker::ColliderOf(const PhysicsObjectLink& link, int childIndex) {
    if (link.collider != nullptr) {
        return link.collider;
    }
    if (link.parts == nullptr) {
        return nullptr;
    }
    // A compound body: the contact names the child shape, in the order of the body's solids.
    const auto& solids = *link.parts;
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size()
               ? solids[static_cast<std::size_t>(childIndex)]
               : nullptr;
}

// A collider without an owning body is static and counts as having zero velocity.
glm::vec3 ContactTracker::VelocityBeforeStep(const Collider& collider) {
    const Rigidbody* owner = collider.binding().owner;
    return owner != nullptr ? owner->binding().velocityBeforeStep : glm::vec3(0.0f);
}

// Reads just the key and the colliders, since the stored manifold index belongs to an earlier
// step.
PhysicsEvent ContactTracker::Ended(const Pair& pair) {
    PhysicsEvent event;
    event.kind = pair.trigger ? PhysicsEvent::Kind::TriggerExit : PhysicsEvent::Kind::CollisionExit;
    event.a = pair.a;
    event.b = pair.b;
    return event;
}

// Needs the dispatcher's manifolds unchanged since Collect listed them, because the pair refers to
// its manifold by index. Trigger events carry no contacts or velocities.
PhysicsEvent ContactTracker::Began(const Pair& pair, btDispatcher& dispatcher) {
    PhysicsEvent event;
    event.a = pair.a;
    event.b = pair.b;
    if (pair.trigger) {
        event.kind = PhysicsEvent::Kind::TriggerEnter;
        return event;
    }
    event.kind = PhysicsEvent::Kind::CollisionEnter;
    event.velocityA = VelocityBeforeStep(*pair.a);
    event.velocityB = VelocityBeforeStep(*pair.b);
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(pair.manifold);
    // The event has a fixed number of contact slots; points beyond it add neither a contact nor an
    // impulse.
    const int points = std::min(manifold.getNumContacts(), static_cast<int>(PhysicsEvent::kMaxContacts));
    for (int i = 0; i < points; ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // Bullet's normal lies on the second body and points towards the first.
        const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        event.contacts[event.contactCount++] = {ToGlm(point.getPositionWorldOnA()),
                                                ToGlm(point.getPositionWorldOnB()), normal,
                                                point.getDistance()};
        // The normal points towards a, so the sum is the push on a: normal (0, 1, 0) with impulses
        // 2 and 3 gives (0, 5, 0).
        event.impulseOnA += normal * point.getAppliedImpulse();
    }
    return event;
}

void ContactTracker::Collect(btDispatcher& dispatcher, std::vector<PhysicsEvent>& events) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold.getNumContacts();
        // A manifold can outlive its contact points, and an empty one means the shapes are not
        // touching.
        if (points == 0) {
            continue;
        }
        const auto* first = static_cast<const PhysicsObjectLink*>(manifold.getBody0()->getUserPointer());
        const auto* second = static_cast<const PhysicsObjectLink*>(manifold.getBody1()->getUserPointer());
        if (first == nullptr || second == nullptr) {
            continue; // an object added to the Bullet world by hand
        }
        const bool trigger = first->kind == PhysicsObjectLink::Kind::Trigger ||
                             second->kind == PhysicsObjectLink::Kind::Trigger;
        if (trigger) {
            // Bullet also keeps points of shapes that are near but apart; a trigger needs overlap.
            bool overlapping = false;
            for (int p = 0; p < points && !overlapping; ++p) {
                // A distance of 0 counts as overlap; 0.01 does not.
                overlapping = manifold.getContactPoint(p).getDistance() <= 0.0f;
            }
            if (!overlapping) {
                continue;
            }
        }
        // The child indices of the first point decide which colliders the whole manifold stands
        // for.
        const btManifoldPoint& point = manifold.getContactPoint(0);
        Collider* a = ColliderOf(*first, point.m_index0);
        Collider* b = ColliderOf(*second, point.m_index1);
        if (a == nullptr || b == nullptr || a == b) {
            continue;
        }
        // Sorting the ids makes the key independent of which body Bullet lists first, while a and
        // b keep the manifold's order for the normal and impulse. Ids rather than addresses keep
        // the event order repeatable.
        const auto [low, high] = std::minmax(a->id_, b->id_);
        current_.push_back({low, high, trigger, a, b, i});
    }
    std::sort(current_.begin(), current_.end());
    // Two colliders can share several manifolds. Equal keys are adjacent after the sort, and the
    // one with the lowest manifold index is kept.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
                   current_.end());

    auto now = current_.begin();
    auto before = previous_.begin();
    // Walks both sorted lists together. If the last step had (1,2) and (1,5) and this one has
    // (1,2) and (3,4), then (1,2) matches, (1,5) ends and (3,4) begins. The trigger flag is part
    // of the key, so a pair that changes role gets an exit and an enter.
    while (now != current_.end() || before != previous_.end()) {
        if (before == previous_.end() || (now != current_.end() && now->KeyBefore(*before))) {
            events.push_back(Began(*now, dispatcher));
            ++now;
        } else if (now == current_.end() || before->KeyBefore(*now)) {
            events.push_back(Ended(*before));
            ++before;
        } else {
            // A continuing collision produces no event; a continuing trigger overlap reports a
            // stay.
            if (now->trigger) {
                PhysicsEvent stay;
                stay.kind = PhysicsEvent::Kind::TriggerStay;
                stay.a = now->a;
                stay.b = now->b;
                events.push_back(std::move(stay));
            }
            ++now;
            ++before;
        }
    }
    // Swapping keeps the storage of both lists for reuse; the old pairs left in current_ are
    // cleared at the next Collect.
    previous_.swap(current_);
    touchingStale_ = true;
    // Room for Forget's list of touching colliders now, while the pair lists grow, rather than when
    // the first collider leaves in play.
    ReserveWithRoom(touching_, 2 * previous_.size());
}

// Call this while the collider is still alive, since previous_ and the exit events hold plain
// pointers to it.
void ContactTracker::Forget(const Collider& collider, std::vector<PhysicsEvent>& exits) {
    if (touchingStale_) {
        touching_.clear();
        for (const Pair& pair : previous_) {
            touching_.push_back(pair.a);
            touching_.push_back(pair.b);
        }
        // std::less gives a total order over unrelated pointers, which the built-in comparison
        // does not promise; the search below must use the same order.
        std::sort(touching_.begin(), touching_.end(), std::less<>());
        touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
        touchingStale_ = false;
    }
    // Pairs erased by earlier calls leave their colliders in this list, so a hit may find no pair,
    // but a miss proves there is none.
    if (!std::binary_search(touching_.begin(), touching_.end(), &collider, std::less<>())) {
        return;
    }
    // The predicate runs once per pair, so recording the exit inside it reports each removed pair
    // once.
    std::erase_if(previous_, [&](const Pair& pair) {
        if (pair.a != &collider && pair.b != &collider) {
            return false;
        }
        exits.push_back(Ended(pair));
        return true;
    });
}

} // namespace Engine
