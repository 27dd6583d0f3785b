#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

#include <cstddef>

namespace Engine {

// A component with an enabled flag and the engine's callbacks. The scene calls them in the frame
// order: physics steps (FixedUpdate), first frame (Start), Update, routines, LateUpdate, destroys.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const override;

    // Starts a frame-stepped routine owned by this behaviour: it runs at once up to its first wait
    // and is stopped when the behaviour's object is destroyed or deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Engine callbacks. Awake runs once, when the object is first active; OnEnable/OnDisable as
    // the component starts and stops taking part; Start before the first frame update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false; // OnEnable has been called and OnDisable has not
    std::size_t sceneSlot_ = 0;   // where the scene lists it, so leaving the list costs no search
};

} // namespace Engine
