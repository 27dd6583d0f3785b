#include "Game/EffectBurst.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/ParticleSystem.h"

namespace Tarnwick {

void EffectBurst::Start() {
    for (auto* particles : gameObject().GetComponentsInChildren<Engine::ParticleSystem>()) {
        particles->Emit(Count);
    }
}

void EffectBurst::Update() {
    age_ += scene().time().deltaTime();
    if (age_ >= Lifetime) {
        scene().Destroy(gameObject());
    }
}

} // namespace Tarnwick
