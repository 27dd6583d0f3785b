/*
 * Start readies the burst effect and preloads the sounds; the first Player-tagged contact then
 * hides the object, spawns the effect, pushes the touching body and plays a random clip. Effect,
 * body and sound are each optional: a missing one skips just its own step.
 */
#include "Game/LevelObjects/Explode.h"

#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "HyperCasual/Sound/EffectPlayer.h"

namespace Tarnwick {

void Explode::Start() {
    if (effect_.prefab() != ExplodeEffect) {
        effect_.Prepare(scene(), ExplodeEffect, &transform(), 1);
    }
    for (const auto& clip : Clips) {
        Velkor::HyperCasual::EffectPlayer::Preload(clip);
    }
}

void Explode::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || isExploded) {
        return;
    }
    isExploded = true;
    const glm::vec3 p = ExplodeObject ? ExplodeObject->transform().position() : transform().position();
    if (ExplodeObject) {
        ExplodeObject->SetActive(false);
    }
    // An object at height 1.0 bursts from 0.7, so a body level with it is pushed upwards as well
    // as away.
    const glm::vec3 centre = p - glm::vec3(0.0f, 0.3f, 0.0f);
    if (ExplodeEffect != nullptr) {
        // Covers an effect assigned after Start or a contact that comes before it; otherwise the
        // pool prepared there is reused.
        if (effect_.prefab() != ExplodeEffect) {
            effect_.Prepare(scene(), ExplodeEffect, &transform(), 0);
        }
        effect_.Spawn(centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
    }
    // The same field lifts as it pushes: a stronger blast also throws higher.
    if (auto* body = other.gameObject().GetComponent<Engine::Rigidbody>()) {
        body->AddExplosionForce(ExplodeForce, centre, Radius, ExplodeForce, Engine::ForceMode::Impulse);
    }
    if (AudioSource && !Clips.empty()) {
        const auto index = scene().random().Range(0, static_cast<std::int32_t>(Clips.size()));
        Velkor::HyperCasual::EffectPlayer::PlayOneShot(AudioSource.get(),
                                                       Clips[static_cast<std::size_t>(index)]);
    }
}

} // namespace Tarnwick
