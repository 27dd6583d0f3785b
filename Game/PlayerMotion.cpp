/*
 * Turns the finger's drag into forces on the root body, and the root's velocity into trail opacity
 * and speed-line density. SetUpEffects has to run first, because it fills the renderer list and
 * the particle reference that the trail and speed-line updates read. Without a root body, those
 * updates and the steering do nothing.
 */
#include "Engine/Core/GameObject.h"
#include "Game/Player.h"
#include "Game/ValueMapping.h"

#include <glm/geometric.hpp>

namespace Tarnwick {

namespace {
// Steering strengths: force per unit of normalised finger travel per second of step.
constexpr float SidewaysPush = 150000.0f;
constexpr float JetPush = 175000.0f;

void SetActive(const Engine::Ref<Engine::Transform>& object, bool active) {
    if (object) {
        object->gameObject().SetActive(active);
    }
}
} // namespace

void Player::SetUpEffects(const HeroSettings& settings) {
    effectAb = settings.effect;
    for (const auto& trail : TrailsSimple) {
        SetActive(trail, effectAb == "TrailsOn");
    }
    for (const auto& trail : TrailsBold) {
        SetActive(trail, effectAb == "TrailsBold" || effectAb == "TrailsBoldAdaptive");
    }
    // Emptying the list first keeps a repeated call from adding the same renderers twice. A
    // missing trail leaves an empty entry, so positions still match TrailsBold.
    trailMats_.clear();
    for (const auto& trail : TrailsBold) {
        trailMats_.emplace_back(trail ? trail->gameObject().GetComponent<Engine::SurfaceRenderer>()
                                      : nullptr);
    }
    speedEffect_ = settings.speedLines;
    if (speedEffect_) {
        speedEffect_->Clear();
    }
    speedEffectAb = settings.speedEffect;
    if (speedEffect_) {
        speedEffect_->gameObject().SetActive(speedEffectAb == "ParticleOn" || speedEffectAb == "ParticleFew");
    }
}

void Player::AdjustHorizontal(float dt) {
    if (!rootRb_) {
        return;
    }
    if (horizontalMoveAb == "On") {
        // The push follows the offset from firstTapPos, not the travel since the last step: an
        // offset of 0.1 at a 0.02 s step gives 0.1 * 0.02 * 150000 = 300.
        const float push = (currentTapPos.x - firstTapPos.x) * dt * SidewaysPush;
        rootRb_->AddForce(glm::vec3(push, 0.0f, 0.0f), Engine::ForceMode::Force);
        return;
    }
    if (horizontalMoveAb != "WithRocket") {
        return;
    }
    // The jet sits on the free hand: the hero goes along the drag, the hand gets a quarter backwards.
    GrapplingHook& freeHand = OtherHook();
    const glm::vec2 drag = currentTapPos - firstTapPos;
    if (glm::length(drag) > JetDeadZone) {
        if (freeHand.PropelEffect) {
            freeHand.PropelEffect->SetActive(true);
        }
        // A drag of 0.1 to the right at a 0.02 s step gives 350 on the root and -87.5 on the free
        // hand.
        const glm::vec2 f = drag * dt * JetPush;
        if (freeHand.PullRb) {
            freeHand.PullRb->AddForce(glm::vec3(-0.25f * f.x, -0.25f * f.y, 0.0f), Engine::ForceMode::Force);
        }
        rootRb_->AddForce(glm::vec3(f.x, f.y, 0.0f), Engine::ForceMode::Force);
        freeHand.JetLoop.Play(freeHand.LoopAudioSource.get(), JetPropelClip);
        return;
    }
    if (freeHand.PropelEffect) {
        freeHand.PropelEffect->SetActive(false);
    }
    freeHand.JetLoop.Stop();
}

void Player::AdjustTrail() {
    if (trailMats_.empty() || !trailMats_.front() || !rootRb_) {
        return;
    }
    // The first trail's colour is written to every bold trail; only alpha varies with speed. An
    // empty first entry therefore stops the whole update.
    const Engine::Color c = trailMats_.front()->material().color();
    const float t =
        ValueMapping::InverseLerp(minRootVelocity_, maxRootVelocity_, glm::length(rootRb_->velocity()));
    // Halfway between the limits, at 137.5, t is 0.5 and alpha 0.55; the 0.1 base keeps a slow
    // hero's trails faintly visible.
    const float alpha = 0.1f + 0.9f * t;
    for (const auto& renderer : trailMats_) {
        if (renderer) {
            renderer->material().SetColor(Engine::Color(c.r, c.g, c.b, alpha));
        }
    }
}

void Player::AdjustSpeedParticle() {
    if (!speedEffect_ || !rootRb_) {
        return;
    }
    // Only the forward speed counts: a hero falling back gets no speed lines.
    const float t =
        ValueMapping::InverseLerp(minRootVelParticle_, maxRootVelParticle_, rootRb_->velocity().z);
    speedEffect_->SetStartSpeedMultiplier(1.0f + t);
    // At a forward speed of 67.5, t is 0.5: start speed is multiplied by 1.5 and the rate is 250,
    // or 125 for ParticleFew. Other variants emit nothing.
    float rate = 0.0f;
    if (speedEffectAb == "ParticleOn") {
        rate = t * 500.0f;
    } else if (speedEffectAb == "ParticleFew") {
        rate = t * 250.0f;
    }
    speedEffect_->SetEmissionRateOverTime(rate);
}

} // namespace Tarnwick
