#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Engine {

// Finding and calling event handlers on scene objects. A component handles an event when it
// implements the handler interface and takes part in the frame (active object, enabled behaviour).
namespace ExecuteEvents {

template <class Handler>
bool CanHandle(const GameObject& object) {
    if (!object.activeInHierarchy()) {
        return false;
    }
    for (const auto& component : object.components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr && component->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// `start` or its nearest ancestor that can handle the event; none if nothing up the hierarchy can.
template <class Handler>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* at = start; at != nullptr;
         at = at->transform().parent() != nullptr ? &at->transform().parent()->gameObject() : nullptr) {
        if (CanHandle<Handler>(*at)) {
            return at;
        }
    }
    return nullptr;
}

// Calls `call(handler)` on every handling component of `object`; returns whether any was called.
// A handler may change the object's components or destroy things: each call re-checks its component.
template <class Handler, class Call>
bool Execute(GameObject& object, Call&& call) {
    // The handlers as they were before the first call; the first few on the stack, as an object
    // rarely has more, so that a press or a click allocates nothing.
    constexpr std::size_t kInline = 8;
    std::array<Ref<Component>, kInline> first;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    for (const auto& component : object.components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr) {
            if (count < kInline) {
                first[count] = Ref<Component>(component.get());
            } else {
                more.emplace_back(component.get());
            }
            ++count;
        }
    }
    bool called = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = (i < kInline ? first[i] : more[i - kInline]).get();
        if (component != nullptr && component->isActiveAndEnabled() && object.activeInHierarchy()) {
            call(*dynamic_cast<Handler*>(component));
            called = true;
        }
    }
    return called;
}

} // namespace ExecuteEvents
} // namespace Engine
