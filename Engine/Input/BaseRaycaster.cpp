#include "Engine/Input/BaseRaycaster.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"

namespace Engine {

BaseRaycaster::~BaseRaycaster() {
    // The scene destroys its objects before its services, so the event system is still there.
    if (registeredWith_ != nullptr) {
        registeredWith_->RemoveRaycaster(*this);
    }
}

void BaseRaycaster::OnEnable() {
    if (auto* eventSystem = scene().FindService<EventSystem>()) {
        eventSystem->AddRaycaster(*this);
    }
}

void BaseRaycaster::OnDisable() {
    if (registeredWith_ != nullptr) {
        registeredWith_->RemoveRaycaster(*this);
    }
}

} // namespace Engine
