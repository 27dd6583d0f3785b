#pragma once

#include "Engine/Render/Color.h"
#include "Engine/Render/Components/SurfaceRenderer.h"
#include "Engine/Render/Mesh.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// Particles emitted from the object's position into a cone around its forward, moving in world
// space, drawn as quads that face the camera (or stretched along their motion, for speed lines).
// Emission runs while playing: `emissionRateOverTime` particles per second of game time, carried
// over between frames so that fractional rates add up; `Emit(n)` is a one-shot burst that works
// whether playing or not. `Stop` ends emission and lets live particles finish; `Clear` removes them.
// Each particle starts with speed `startSpeed` x `startSpeedMultiplier`, lives `startLifetime`
// seconds, and has size `startSize` and colour `startColor`; with `fadeOut` its alpha falls to 0
// over its life. The material (unlit and transparent by default) multiplies the colour.
class ParticleSystem : public SurfaceRenderer {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color{1.0f};
    };

    ParticleSystem();

    void Play();
    void Stop();
    void Clear();
    void Emit(std::int32_t count);
    // Makes room for `count` live particles (never more than the system may hold) and their quads,
    // and loads its texture, so bursts and draws up to that many allocate nothing.
    void Reserve(std::int32_t count);
    // Reserve for what its own emission holds at most (rate times lifetime), so that a steady
    // emitter that comes and goes in play (a jet) never grows its lists.
    void Preload() override;
    bool isPlaying() const { return playing_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the particles and the emission by `deltaTime` seconds (Update does this each frame
    // with the scene's game time).
    void Simulate(float deltaTime);

    float emissionRateOverTime() const { return emissionRateOverTime_; }
    void SetEmissionRateOverTime(float rate) { emissionRateOverTime_ = rate; }
    float startSpeed() const { return startSpeed_; }
    void SetStartSpeed(float speed) { startSpeed_ = speed; }
    float startSpeedMultiplier() const { return startSpeedMultiplier_; }
    void SetStartSpeedMultiplier(float multiplier) { startSpeedMultiplier_ = multiplier; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds; }
    float startSize() const { return startSize_; }
    void SetStartSize(float size) { startSize_ = size; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    std::int32_t maxParticles() const { return maxParticles_; }
    void SetMaxParticles(std::int32_t count) { maxParticles_ = count; }
    float coneAngle() const { return coneAngle_; }
    void SetConeAngle(float degrees) { coneAngle_ = degrees; }
    float shapeRadius() const { return shapeRadius_; }
    void SetShapeRadius(float radius) { shapeRadius_ = radius; }
    float gravityModifier() const { return gravityModifier_; }
    void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }
    float velocityStretch() const { return velocityStretch_; }
    void SetVelocityStretch(float stretch) { velocityStretch_ = stretch; }

    template <class V>
    void Fields(V& v) {
        SurfaceFields(v);
        v("playOnAwake", playOnAwake_);
        v("emissionRateOverTime", emissionRateOverTime_);
        v("startSpeed", startSpeed_);
        v("startSpeedMultiplier", startSpeedMultiplier_);
        v("startLifetime", startLifetime_);
        v("startSize", startSize_);
        v("startColor", startColor_);
        v("maxParticles", maxParticles_);
        v("coneAngle", coneAngle_);
        v("shapeRadius", shapeRadius_);
        v("gravityModifier", gravityModifier_);
        v("velocityStretch", velocityStretch_);
        v("fadeOut", fadeOut_);
    }

    void Awake() override;
    void Update() override;
    void Collect(const CameraView& camera, RenderWorld& world, RenderList& list) override;

private:
    void Spawn();
    // The material drawn with, its texture loaded (the soft dot when it names none).
    Material& ResolveLook(RenderWorld& world);

    bool playOnAwake_ = true;
    bool playing_ = false;
    float emissionRateOverTime_ = 10.0f;
    float startSpeed_ = 5.0f;
    float startSpeedMultiplier_ = 1.0f;
    float startLifetime_ = 5.0f;
    float startSize_ = 1.0f;
    Color startColor_{1.0f};
    std::int32_t maxParticles_ = 1000;
    float coneAngle_ = 25.0f;
    float shapeRadius_ = 0.0f;
    float gravityModifier_ = 0.0f;
    float velocityStretch_ = 0.0f;
    bool fadeOut_ = true;
    float emissionCarry_ = 0.0f;
    std::vector<Particle> particles_;
    Mesh mesh_;
};

} // namespace Engine
