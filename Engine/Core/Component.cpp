/*
 * Routes what a component or behaviour asks for through its game object to that object's scene, so
 * neither holds a scene pointer. The scene and routine calls dereference the object and need an
 * attached instance, while the activity test, the token and SetEnabled also work on a detached
 * one.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"

namespace Engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

Scene& Component::scene() const {
    return gameObject_->scene();
}

std::shared_ptr<const bool> Component::MakeToken() const {
    return gameObject_ != nullptr ? gameObject_->pool().NewToken() : Object::MakeToken();
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && Component::isActiveAndEnabled();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // A detached instance only keeps the flag; attaching it applies the flag like any other.
    if (attached()) {
        // The version counters up to the root move first, so whatever the scene does in response
        // already finds them changed.
        gameObject().NoteHierarchyChanged();
        scene().OnBehaviourEnabledChanged(*this);
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    return scene().routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineId id) {
    scene().routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
    scene().routines().StopAllOwnedBy(this);
}

} // namespace Engine
