#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Components/ParticleSystem.h"

#include <cstdint>
#include <vector>

namespace Tarnwick {

// A one-off effect (crash sparks, near-miss flash, splash, blast): bursts the particle systems of
// its object and children once at its first frame and removes the object when they have died out,
// so effects never pile up over a long level. An effect of a pool (see EffectPool) goes back under
// the pool's holder instead, with its particles cleared, and bursts again when handed out.
class EffectBurst : public Engine::Behaviour {
public:
    std::int32_t Count = 20; // particles per system
    float Lifetime = 1.5f;   // seconds of game time until the object goes

    // Makes the effect a pool's: when it is over the object goes under `holder` (inactive) instead
    // of being destroyed. Its systems make room for a whole burst now, so no use of it allocates.
    void ReturnTo(Engine::Transform& holder);

    void Start() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("Count", Count);
        v("Lifetime", Lifetime);
    }

private:
    float age_ = 0.0f;
    Engine::Ref<Engine::Transform> returnTo_;
    // Scratch for the lookup of the object's particle systems, kept so a pooled effect's lookups do
    // not allocate (filled afresh before each use).
    std::vector<Engine::ParticleSystem*> systems_;
};

} // namespace Tarnwick
