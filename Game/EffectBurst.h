#pragma once

#include "Engine/Core/Behaviour.h"

#include <cstdint>

namespace Tarnwick {

// A one-off effect (crash sparks, near-miss flash, splash, blast): bursts the particle systems of
// its object and children once at its first frame and removes the object when they have died out,
// so effects never pile up over a long level.
class EffectBurst : public Engine::Behaviour {
public:
    std::int32_t Count = 20; // particles per system
    float Lifetime = 1.5f;   // seconds of game time until the object goes

    void Start() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("Count", Count);
        v("Lifetime", Lifetime);
    }

private:
    float age_ = 0.0f;
};

} // namespace Tarnwick
