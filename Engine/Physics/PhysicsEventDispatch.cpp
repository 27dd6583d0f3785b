/*
 * Turns queued physics events into calls on the components that listen for them. An event is
 * handled once from each collider's side: the side's receivers are gathered into a list, a
 * collision report is built from that side's viewpoint if needed, and then the list is called.
 * Both sides share one scratch object, so whatever it holds lasts only until the next side is
 * handled. Callbacks can change the scene midway, which is why handles are looked up again before
 * use.
 */
#include "Engine/Physics/PhysicsEventDispatch.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/EventReceivers.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Engine/Physics/Rigidbody.h"

#include <exception>

namespace Engine {

namespace {

using Receiver = PhysicsReceiver;

// Appends to `receivers` without clearing it, so one list can gather several objects.
void CollectReceivers(GameObject& object, EventReceivers& cache, std::vector<Receiver>& receivers) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const EventReceivers::Receiver& receiver : cache.Of(object)) {
        // Enabled state is tested for each event here, so a component switched off since an
        // earlier event is left out.
        if (receiver.component->isActiveAndEnabled()) {
            receivers.push_back({Ref<Component>(receiver.component), receiver.events});
        }
    }
}

void CollectReceivers(Collider& collider, std::vector<Receiver>& receivers) {
    receivers.clear();
    CollectReceivers(collider.gameObject(), ReceiversCacheOf(collider), receivers);
    Rigidbody* body = collider.attachedRigidbody();
    // When the body sits on the collider's own object, its components are already listed; adding
    // them again would call each one twice for one event.
    if (body != nullptr && &body->gameObject() != &collider.gameObject()) {
        CollectReceivers(body->gameObject(), ReceiversCacheOf(*body), receivers);
    }
}

template <class Call>
void Invoke(const std::vector<Receiver>& receivers, Log& log, const Call& call) {
    for (const Receiver& receiver : receivers) {
        // An earlier callback may have disabled or destroyed this one.
        const Component* component = receiver.alive.get();
        // The list was fixed before the first call, so the state seen while collecting may be out
        // of date by now.
        if (component == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        try {
            call(*receiver.events);
        } catch (const std::exception& exception) {
            log.Exception(exception.what());
        } catch (...) {
            log.Exception("unknown exception in a physics callback");
        }
    }
}

// Fills `collision` (its contact list keeps its storage) with the event as `self` sees it.
void MakeCollision(const PhysicsEvent& event, Collider& self, Collider& other, bool selfIsA,
                   Collision& collision) {
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    const float towardsSelf = selfIsA ? 1.0f : -1.0f;
    // This is the other's velocity minus self's on both sides. With A at rest and B moving at (3,
    // 0, 0), A is told (3, 0, 0) and B is told (-3, 0, 0). The impulse and the contact normals
    // flip sign in the same way, so each side's normals point towards itself.
    collision.relativeVelocity = (event.velocityB - event.velocityA) * towardsSelf;
    collision.impulse = event.impulseOnA * towardsSelf;
    collision.contacts.clear();
    for (std::size_t i = 0; i < event.contactCount; ++i) {
        const PhysicsEvent::Contact& contact = event.contacts[i];
        // The point on the other collider's surface: where this side struck it.
        collision.contacts.push_back({selfIsA ? contact.pointOnB : contact.pointOnA,
                                      contact.normalTowardsA * towardsSelf, contact.separation, &self,
                                      &other});
    }
}

void DeliverToSide(const PhysicsEvent& event, Collider& self, Collider& other, bool selfIsA, Log& log,
                   PhysicsDeliveryScratch& scratch) {
    std::vector<Receiver>& receivers = scratch.receivers;
    CollectReceivers(self, receivers);
    // Leaving here spares the cost of building a collision report nobody would read.
    if (receivers.empty()) {
        return;
    }
    using Kind = PhysicsEvent::Kind;
    switch (event.kind) {
    case Kind::TriggerEnter:
        Invoke(receivers, log, [&](PhysicsEvents& events) { events.OnTriggerEnter(other); });
        break;
    case Kind::TriggerStay:
        Invoke(receivers, log, [&](PhysicsEvents& events) { events.OnTriggerStay(other); });
        break;
    case Kind::TriggerExit:
        Invoke(receivers, log, [&](PhysicsEvents& events) { events.OnTriggerExit(other); });
        break;
    case Kind::CollisionEnter: {
        MakeCollision(event, self, other, selfIsA, scratch.collision);
        // One report serves all receivers of this side and is overwritten by the next collision
        // side, so a callback that wants to keep its data must copy it.
        const Collision& collision = scratch.collision;
        Invoke(receivers, log, [&](PhysicsEvents& events) { events.OnCollisionEnter(collision); });
        break;
    }
    case Kind::CollisionExit: {
        // Velocities, impulse and contacts are taken from the event as they stand; an event that
        // left them at their defaults yields zero vectors and an empty contact list.
        MakeCollision(event, self, other, selfIsA, scratch.collision);
        const Collision& collision = scratch.collision;
        Invoke(receivers, log, [&](PhysicsEvents& events) { events.OnCollisionExit(collision); });
        break;
    }
    }
}

} // namespace

void DeliverPhysicsEvents(const std::vector<PhysicsEvent>& events, Log& log,
                          PhysicsDeliveryScratch& scratch) {
    for (const PhysicsEvent& event : events) {
        for (const bool firstSide : {true, false}) {
            // Looked up again for the second side, because callbacks of the first may have made
            // either handle go null.
            Collider* a = event.a.get();
            Collider* b = event.b.get();
            if (a == nullptr || b == nullptr) {
                break; // one of them is gone: nobody can be told about the other
            }
            if (firstSide) {
                DeliverToSide(event, *a, *b, true, log, scratch);
            } else {
                DeliverToSide(event, *b, *a, false, log, scratch);
            }
        }
    }
}

void DeliverJointBreak(GameObject& object, float breakForce, Log& log) {
    // Rare enough to scan the object's components afresh.
    EventReceivers scan;
    std::vector<Receiver> receivers;
    // An inactive object leaves the list empty, so nothing is called.
    CollectReceivers(object, scan, receivers);
    Invoke(receivers, log, [&](PhysicsEvents& events) { events.OnJointBreak(breakForce); });
}

} // namespace Engine
