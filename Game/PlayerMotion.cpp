#include "Engine/Core/GameObject.h"
#include "Game/AbTests.h"
#include "Game/Main.h"
#include "Game/Player.h"
#include "Game/ValueMapping.h"

#include <glm/geometric.hpp>

namespace {
// Steering strengths: force per unit of normalised finger travel per second of step.
constexpr float SidewaysPush = 150000.0f;
constexpr float JetPush = 175000.0f;
// Finger travel below which the jet stays off.
constexpr float JetDeadZone = 0.08f;

void SetActive(const Engine::Ref<Engine::Transform>& object, bool active) {
    if (object) {
        object->gameObject().SetActive(active);
    }
}
} // namespace

void Player::SetUpEffects() {
    const AbTests* tests = _main ? _main->abTests.get() : nullptr;
    effectAb = tests ? tests->EffectName.value_or(std::string()) : std::string();
    for (const auto& trail : TrailsSimple) {
        SetActive(trail, effectAb == "TrailsOn");
    }
    for (const auto& trail : TrailsBold) {
        SetActive(trail, effectAb == "TrailsBold" || effectAb == "TrailsBoldAdaptive");
    }
    _trailMats.clear();
    for (const auto& trail : TrailsBold) {
        _trailMats.emplace_back(trail ? trail->gameObject().GetComponent<Engine::SurfaceRenderer>()
                                      : nullptr);
    }
    _speedEffect = _main ? _main->SpeedEffect.get() : nullptr;
    if (_speedEffect) {
        _speedEffect->Clear();
    }
    speedEffectAb = tests ? tests->SpeedEffectName.value_or(std::string()) : std::string();
    if (_speedEffect) {
        _speedEffect->gameObject().SetActive(speedEffectAb == "ParticleOn" || speedEffectAb == "ParticleFew");
    }
}

void Player::AdjustHorizontal(float dt) {
    if (!_rootRb) {
        return;
    }
    if (horizontalMoveAb == "On") {
        const float push = (currentTapPos.x - firstTapPos.x) * dt * SidewaysPush;
        _rootRb->AddForce(glm::vec3(push, 0.0f, 0.0f), Engine::ForceMode::Force);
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
        const glm::vec2 f = drag * dt * JetPush;
        if (freeHand.PullRb) {
            freeHand.PullRb->AddForce(glm::vec3(-0.25f * f.x, -0.25f * f.y, 0.0f), Engine::ForceMode::Force);
        }
        _rootRb->AddForce(glm::vec3(f.x, f.y, 0.0f), Engine::ForceMode::Force);
        if (freeHand.LoopAudioSource && !freeHand.LoopAudioSource->isPlaying()) {
            freeHand.LoopAudioSource->SetClip(JetPropelClip);
            freeHand.LoopAudioSource->Play();
        }
        return;
    }
    if (freeHand.PropelEffect) {
        freeHand.PropelEffect->SetActive(false);
    }
    if (freeHand.LoopAudioSource && freeHand.LoopAudioSource->isPlaying()) {
        freeHand.LoopAudioSource->Stop();
    }
}

void Player::AdjustTrail() {
    if (_trailMats.empty() || !_trailMats.front() || !_rootRb) {
        return;
    }
    const Engine::Color c = _trailMats.front()->material().color();
    const float t =
        ValueMapping::InverseLerp(_minRootVelocity, _maxRootVelocity, glm::length(_rootRb->velocity()));
    const float alpha = 0.1f + 0.9f * t;
    for (const auto& renderer : _trailMats) {
        if (renderer) {
            renderer->material().SetColor(Engine::Color(c.r, c.g, c.b, alpha));
        }
    }
}

void Player::AdjustSpeedParticle() {
    if (!_speedEffect || !_rootRb) {
        return;
    }
    // Only the forward speed counts: a hero falling back gets no speed lines.
    const float t =
        ValueMapping::InverseLerp(_minRootVelParticle, _maxRootVelParticle, _rootRb->velocity().z);
    _speedEffect->SetStartSpeedMultiplier(1.0f + t);
    float rate = 0.0f;
    if (speedEffectAb == "ParticleOn") {
        rate = t * 500.0f;
    } else if (speedEffectAb == "ParticleFew") {
        rate = t * 250.0f;
    }
    _speedEffect->SetEmissionRateOverTime(rate);
}
