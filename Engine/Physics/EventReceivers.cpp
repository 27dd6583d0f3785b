/*
 * Caches which components of an object implement PhysicsEvents, keyed by the object's components
 * version, and gives access to the cache in a collider's or body's binding.
 */
#include "Engine/Physics/EventReceivers.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

const std::vector<EventReceivers::Receiver>& EventReceivers::Of(const GameObject& object) {
    // The version starts unset and so differs from any number, which makes the first call scan.
    // The returned reference is to receivers_, which a later rescan refills.
    if (componentsVersion_ != object.componentsVersion()) {
        componentsVersion_ = object.componentsVersion();
        receivers_.clear();
        for (const auto& component : object.components()) {
            if (auto* events = dynamic_cast<PhysicsEvents*>(component.get())) {
                receivers_.push_back({component.get(), events});
            }
        }
    }
    return receivers_;
}

EventReceivers& ReceiversCacheOf(Collider& collider) {
    return collider.binding().receivers;
}

EventReceivers& ReceiversCacheOf(Rigidbody& body) {
    return body.binding().receivers;
}

} // namespace Engine
