#pragma once

#include "Engine/Physics/PhysicsEvent.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

class btDispatcher;

namespace Engine {

class Collider;
struct PhysicsObjectLink;

// Turns Bullet's contact manifolds after a step into enter / stay / exit events by comparing the
// touching collider pairs with those of the previous step. Bullet keeps the manifolds of resting and
// sleeping pairs, so a pair stays until its shapes part or one collider leaves the world.
// Internal to Engine/Physics.
class ContactTracker {
public:
    // Appends the events of the step just taken.
    void Collect(btDispatcher& dispatcher, std::vector<PhysicsEvent>& events);
    // The collider leaves the world: its pairs end now, and their exits are appended.
    void Forget(const Collider& collider, std::vector<PhysicsEvent>& exits);
    std::size_t pairCount() const { return previous_.size(); }

private:
    struct Pair {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool trigger = false;
        Collider* a = nullptr; // the manifold's first side
        Collider* b = nullptr;
        int manifold = 0; // index among this step's manifolds (current step only)

        bool operator<(const Pair& other) const; // by key, then manifold
        bool KeyBefore(const Pair& other) const;
        bool SameKey(const Pair& other) const {
            return low == other.low && high == other.high && trigger == other.trigger;
        }
    };

    static glm::vec3 VelocityBeforeStep(const Collider& collider);
    static Collider* ColliderOf(const PhysicsObjectLink& link, int childIndex);
    static PhysicsEvent Ended(const Pair& pair);
    static PhysicsEvent Began(const Pair& pair, btDispatcher& dispatcher);

    std::vector<Pair> previous_; // only colliders still in the world
    std::vector<Pair> current_;
    // Every collider of `previous_` (and maybe some that left it), sorted; made at the first Forget
    // after a step, so that a level's worth of colliders leaving costs no walk over the pairs each.
    std::vector<const Collider*> touching_;
    bool touchingStale_ = true;
};

} // namespace Engine
