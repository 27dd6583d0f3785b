/*
 * Simulates particles and turns the live ones into a single mesh of quads. Update feeds game time
 * to Simulate, which ages and moves the particles, drops the expired ones and passes the whole
 * number now due to Emit; Emit calls Spawn, which enforces the cap. Collect reads the same
 * particle list, builds world-space quads for the given camera and appends one draw item. The
 * playing flag gates only the steady emission, so bursts and live particles go on while stopped.
 */
#include "Engine/Render/Components/ParticleSystem.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderList.h"
#include "Engine/Render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {
constexpr glm::vec3 kGravity(0.0f, -9.81f, 0.0f);
// Each particle is drawn as one quad.
constexpr std::size_t kVerticesPerParticle = 4;
constexpr std::size_t kIndicesPerParticle = 6;
} // namespace

ParticleSystem::ParticleSystem() {
    // At this point the shared material is the fresh one the base constructor made, so these
    // switches touch no other renderer. A material set later brings its own.
    Material& look = sharedMaterial();
    look.SetUnlit(true);
    look.SetTransparent(true);
    SetCastShadows(false);
    SetReceiveShadows(false);
}

void ParticleSystem::Awake() {
    if (playOnAwake_) {
        Play();
    }
}

void ParticleSystem::Preload() {
    // A steady emitter holds at most its rate times its particles' lifetime.
    const float steady = emissionRateOverTime_ > 0.0f && startLifetime_ > 0.0f
                             ? std::ceil(emissionRateOverTime_ * startLifetime_) + 1.0f
                             : 0.0f;
    // With rate 10 and lifetime 5 this is ceil(50) + 1 = 51 places. The cap is applied while still
    // in float, so a huge product cannot overflow the integer cast.
    Reserve(static_cast<std::int32_t>(std::min(steady, static_cast<float>(maxParticles_))));
}

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    // Drops the fraction of a particle still owed, so a later Play starts counting from zero.
    emissionCarry_ = 0.0f;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(std::int32_t count) {
    // One growth for the whole burst rather than a doubling every few particles, never past what the
    // system may hold.
    const std::size_t limit = static_cast<std::size_t>(std::max<std::int32_t>(maxParticles_, 0));
    // With 90 live, capacity 100, a burst of 20 and a limit of 1000, wanted is 110 and the storage
    // grows to 200.
    const std::size_t wanted =
        std::min(particles_.size() + static_cast<std::size_t>(std::max(count, 0)), limit);
    if (wanted > particles_.capacity()) {
        particles_.reserve(std::min(std::max(wanted, particles_.capacity() * 2), limit));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        Spawn();
    }
}

void ParticleSystem::Reserve(std::int32_t count) {
    const auto held =
        static_cast<std::size_t>(std::clamp(count, 0, std::max<std::int32_t>(maxParticles_, 0)));
    particles_.reserve(held);
    mesh_.Reserve(held * kVerticesPerParticle, held * kIndicesPerParticle);
    ResolveLook(RenderWorld::Of(scene()));
}

Material& ParticleSystem::ResolveLook(RenderWorld& world) {
    Material& look = drawnMaterial();
    world.ResolveTexture(look);
    // The built-in texture stands in only when the material names no path; one that names a path
    // without getting a texture is left as it is.
    if (!look.texture() && look.texturePath().empty()) {
        look.SetTexture(world.particleTexture());
    }
    return look;
}

void ParticleSystem::Spawn() {
    // The signed comparison makes a zero or negative maximum mean that nothing spawns.
    if (static_cast<std::int64_t>(particles_.size()) >= maxParticles_) {
        return;
    }
    Random& random = scene().random();
    // A direction inside the cone around forward, uniform over the cone's cap.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle_, 0.0f, 180.0f)));
    // Interpolating the cosine, not the angle, gives the even spread. The angle is measured from
    // the axis: 25 degrees keeps cosTheta between about 0.906 and 1, and 180 covers the whole
    // sphere.
    const float cosTheta = 1.0f - random.value() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.value() * glm::two_pi<float>();
    const glm::vec3 localDirection(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root spreads starts evenly over the disc's area instead of crowding its centre.
    // Sharing phi with the direction makes off-centre particles fly outward.
    const float radius = shapeRadius_ * std::sqrt(random.value());
    const glm::vec3 localOffset(radius * std::cos(phi), radius * std::sin(phi), 0.0f);

    Particle particle;
    particle.position = transform().TransformPoint(localOffset * glm::vec3(1.0f));
    particle.velocity =
        transform().TransformDirection(localDirection) * (startSpeed_ * startSpeedMultiplier_);
    // The floor keeps the division by lifetime in Collect away from zero.
    particle.lifetime = std::max(startLifetime_, 1e-4f);
    particle.size = startSize_;
    particle.color = startColor_;
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float deltaTime) {
    const glm::vec3 gravity = kGravity * gravityModifier_;
    for (Particle& particle : particles_) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    // Expired particles go before emission, so their places under the cap are free for this step's
    // new ones, which start at age 0.
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (playing_) {
        // At 90 per second and 1/60 s steps, 1.5 are due: one is emitted and 0.5 kept, then the
        // next step reaches 2.0 and emits two.
        emissionCarry_ += std::max(emissionRateOverTime_, 0.0f) * deltaTime;
        const float whole = std::floor(emissionCarry_);
        emissionCarry_ -= whole;
        Emit(static_cast<std::int32_t>(whole));
    }
}

void ParticleSystem::Update() {
    Simulate(scene().time().deltaTime());
}

void ParticleSystem::Collect(const CameraView& camera, RenderWorld& world, RenderList& list) {
    if (particles_.empty()) {
        return;
    }
    mesh_.Refill([&](std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
        vertices.reserve(particles_.size() * kVerticesPerParticle);
        indices.reserve(particles_.size() * kIndicesPerParticle);
        const glm::vec3 cameraRight = camera.right();
        const glm::vec3 cameraUp = camera.up();
        for (const Particle& particle : particles_) {
            Color color = particle.color;
            if (fadeOut_) {
                color.a *= 1.0f - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
            }
            const float half = particle.size * 0.5f;
            glm::vec3 along = cameraUp * half;
            glm::vec3 across = cameraRight * half;
            const float speed = glm::length(particle.velocity);
            if (velocityStretch_ > 0.0f && speed > 1e-4f) {
                // A streak: long side along the motion, short side across it as seen by the camera.
                const glm::vec3 motion = particle.velocity / speed;
                // Seen straight along its motion a particle has no usable side vector, so it keeps
                // the camera-facing quad set above.
                glm::vec3 side = glm::cross(motion, particle.position - camera.position);
                if (glm::dot(side, side) > 1e-12f) {
                    // Size 0.2, speed 10 and stretch 0.1 give a half length of 0.1 + 0.5 = 0.6.
                    along = motion * (half + speed * velocityStretch_ * 0.5f);
                    across = glm::normalize(side) * half;
                }
            }
            const auto base = static_cast<std::uint32_t>(vertices.size());
            const glm::vec3 normal = -camera.forward();
            vertices.push_back(Vertex{particle.position - across - along, normal, {0, 0}, color});
            vertices.push_back(Vertex{particle.position + across - along, normal, {1, 0}, color});
            vertices.push_back(Vertex{particle.position + across + along, normal, {1, 1}, color});
            vertices.push_back(Vertex{particle.position - across + along, normal, {0, 1}, color});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    });
    Material& look = ResolveLook(world);
    // The vertices are already in world space, hence the identity matrix. The item points at this
    // component's mesh and material, so both must outlive the list's use.
    list.items.push_back(DrawItem{&mesh_, &look, glm::mat4(1.0f), castShadows(), receiveShadows()});
}

} // namespace Engine
