#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Game/EffectPool.h"

#include <memory>
#include <vector>

namespace Tarnwick {

// A thing that bursts when the hero touches it: it vanishes in an effect and a bang, and throws the
// touching body away from just below where it stood. It bursts once.
class Explode : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    // Reach of the blast: nothing further from its centre is thrown.
    static constexpr float Radius = 20.0f;

    Engine::Ref<Engine::GameObject> ExplodeObject;
    std::shared_ptr<const Engine::Template> ExplodeEffect;
    float ExplodeForce = 0.0f;
    Engine::Ref<Engine::AudioSource> AudioSource;
    std::vector<std::shared_ptr<const Engine::AudioClip>> Clips;
    bool isExploded = false;

    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        v("ExplodeObject", ExplodeObject);
        v("ExplodeEffect", ExplodeEffect);
        v("ExplodeForce", ExplodeForce);
        v("AudioSource", AudioSource);
        v("Clips", Clips);
    }

private:
    // Its one burst, made with the level so the blast itself makes no objects.
    EffectPool effect_;
};

} // namespace Tarnwick
