#pragma once

// Hands physics events to the behaviours that implement PhysicsEvents. Internal to Engine/Physics.

#include "Engine/Physics/PhysicsEvent.h"

#include <vector>

namespace Engine {

class GameObject;
class Log;

// Each event goes to both colliders' sides in turn: the enabled PhysicsEvents behaviours of the
// collider's object and of its body's object. An exception in a callback is logged and the rest go on.
void DeliverPhysicsEvents(const std::vector<PhysicsEvent>& events, Log& log);
void DeliverJointBreak(GameObject& object, float breakForce, Log& log);

} // namespace Engine
