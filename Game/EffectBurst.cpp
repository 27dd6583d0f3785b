#include "Game/EffectBurst.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/ParticleSystem.h"

void EffectBurst::Start() {
    for (auto* particles : gameObject().GetComponentsInChildren<Engine::ParticleSystem>()) {
        particles->Emit(Count);
    }
}

void EffectBurst::Update() {
    _age += scene().time().deltaTime();
    if (_age >= Lifetime) {
        scene().Destroy(gameObject());
    }
}
