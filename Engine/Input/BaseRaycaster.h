#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Input/IRaycaster.h"

namespace Engine {

class EventSystem;

// A ray caster that is a scene component: it takes part in casts while it is active and enabled,
// registering itself with the scene's event system. Subclasses that override OnEnable or OnDisable
// call these first.
class BaseRaycaster : public Behaviour, public IRaycaster {
public:
    ~BaseRaycaster() override;

    bool IsRaycasterActive() const override { return isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    EventSystem* registeredWith_ = nullptr;
};

} // namespace Engine
