/*
 * Carries one burst from emission to expiry: Start emits, Update adds up game time and then either
 * parks the object under a holder or destroys it, depending on whether ReturnTo was called.
 */
#include "Game/EffectBurst.h"

#include "Engine/Core/Scene.h"

namespace Tarnwick {

void EffectBurst::ReturnTo(Engine::Transform& holder) {
    returnTo_ = holder;
    gameObject().GetComponentsInChildren(systems_, true);
    for (Engine::ParticleSystem* particles : systems_) {
        particles->Reserve(Count);
    }
}

void EffectBurst::Start() {
    // A reused effect still holds its last age, which would end the new burst at its first Update.
    age_ = 0.0f;
    gameObject().GetComponentsInChildren(systems_);
    for (Engine::ParticleSystem* particles : systems_) {
        particles->Emit(Count);
    }
}

void EffectBurst::Update() {
    age_ += scene().time().deltaTime();
    if (age_ < Lifetime) {
        return;
    }
    if (Engine::Transform* holder = returnTo_.get()) {
        // The next use must burst as a fresh copy does: from no particles at all.
        gameObject().GetComponentsInChildren(systems_, true);
        for (Engine::ParticleSystem* particles : systems_) {
            particles->Clear();
        }
        transform().SetParent(holder, false);
        return;
    }
    scene().Destroy(gameObject());
}

} // namespace Tarnwick
