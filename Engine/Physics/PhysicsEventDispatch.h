#pragma once

// Hands physics events to the behaviours that implement PhysicsEvents. Internal to Engine/Physics.

#include "Engine/Core/Ref.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/PhysicsEvent.h"

#include <cstddef>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Log;
class PhysicsEvents;

// A behaviour to hand an event to, and a handle that tells whether it is still there.
struct PhysicsReceiver {
    Ref<Component> alive;
    PhysicsEvents* events = nullptr;
};

// What delivering needs besides the events, kept by the caller between steps so that a warm
// delivery allocates nothing: the receivers of one event's side and the collision report for them.
struct PhysicsDeliveryScratch {
    // Room for the receivers and contact points of a busy event from the start, so that the first
    // such event in play finds it.
    static constexpr std::size_t kRoom = 16;
    PhysicsDeliveryScratch() {
        receivers.reserve(kRoom);
        collision.contacts.reserve(kRoom);
    }

    std::vector<PhysicsReceiver> receivers;
    Collision collision;
};

// Each event goes to both colliders' sides in turn: the enabled PhysicsEvents behaviours of the
// collider's object and of its body's object. An exception in a callback is logged and the rest go on.
// `scratch` must not be in use by an outer delivery.
void DeliverPhysicsEvents(const std::vector<PhysicsEvent>& events, Log& log, PhysicsDeliveryScratch& scratch);
void DeliverJointBreak(GameObject& object, float breakForce, Log& log);

} // namespace Engine
