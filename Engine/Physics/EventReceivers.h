#pragma once

// Internal to Engine/Physics.

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class Component;
class GameObject;
class PhysicsEvents;
class Rigidbody;

// The components of one game object that take contact callbacks (implement PhysicsEvents), found by
// one scan of the object's components and again only after its components changed: contact
// dispatch asks for them on every event and casts nothing.
class EventReceivers {
public:
    struct Receiver {
        Component* component = nullptr;
        PhysicsEvents* events = nullptr;
    };

    // The receivers on `object`, which is the same object at every call.
    const std::vector<Receiver>& Of(const GameObject& object);

private:
    std::optional<std::uint64_t> componentsVersion_; // of the scan the list comes from
    std::vector<Receiver> receivers_;
};

// The cache kept with a collider or body (in its binding) for its own object.
EventReceivers& ReceiversCacheOf(Collider& collider);
EventReceivers& ReceiversCacheOf(Rigidbody& body);

} // namespace Engine
