/*
 * Checks the particle system's emission over game time, its bursts, its starting velocities and
 * the mesh it hands to the renderer. The fixture owns a scene with one effect, and RunFrames
 * advances that scene so that emission and ageing happen. Emit adds particles at once without a
 * frame, which lets the burst, cone and drawing tests look at them directly.
 */
#include "Engine/Render/Components/ParticleSystem.h"

#include "RenderTestScene.h"

#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

struct ParticleFixture : ::testing::Test {
    Scene scene;
    // This reference is initialized from the scene, so it must stay declared after it.
    ParticleSystem& particles = scene.CreateGameObject("Effect").AddComponent<ParticleSystem>();

    void RunFrames(int count, double frameSeconds) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(frameSeconds);
        }
    }
};

struct EmissionCase {
    float rate;
    double frameSeconds;
    int frames;
    float lifetime;
    std::size_t expected;
};

// ParticleFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ParticleEmissionTest : public ParticleFixture, public ::testing::WithParamInterface<EmissionCase> {};

// Test names must be unique within the suite, so the frame count and result are included: two
// cases share the rate 3.
std::string EmissionName(const ::testing::TestParamInfo<EmissionCase>& info) {
    return "Rate" + std::to_string(static_cast<int>(info.param.rate)) + "Frames" +
           std::to_string(info.param.frames) + "Expect" + std::to_string(info.param.expected);
}

// Frame times are powers of two so that game time adds up exactly.
TEST_P(ParticleEmissionTest, EmitsRateTimesTimeAndDropsParticlesPastTheirLifetime) {
    const EmissionCase& c = GetParam();
    particles.SetEmissionRateOverTime(c.rate);
    particles.SetStartLifetime(c.lifetime);
    RunFrames(c.frames, c.frameSeconds);
    EXPECT_EQ(particles.particleCount(), c.expected);
}

// In the steady state 16 a second at 0.125 s adds two a frame, and a 0.5 s lifetime spans four
// frames, which leaves 8 alive.
INSTANTIATE_TEST_SUITE_P(
    Rates, ParticleEmissionTest,
    ::testing::Values(EmissionCase{8.0f, 0.25, 4, 100.0f, 8},  // two a frame for a second
                      EmissionCase{3.0f, 0.25, 4, 100.0f, 3},  // 0.75 a frame: the remainder carries over
                      EmissionCase{3.0f, 0.25, 3, 100.0f, 2},  // 2.25 so far: two whole particles
                      EmissionCase{16.0f, 0.125, 16, 0.5f, 8}, // steady state: rate x lifetime
                      EmissionCase{0.0f, 0.25, 8, 100.0f, 0}), // no rate, nothing
    EmissionName);

// Two frames of 0.25 s at 8 a second make 4 particles, which outlive Stop because their lifetime
// is 100 s. After Clear and Play one frame adds 2, so playing resumes at the set rate.
TEST_F(ParticleFixture, StopEndsEmissionButNotLiveParticlesAndClearRemovesThem) {
    particles.SetEmissionRateOverTime(8.0f);
    particles.SetStartLifetime(100.0f);
    RunFrames(2, 0.25);
    particles.Stop();
    RunFrames(2, 0.25);
    EXPECT_EQ(particles.particleCount(), 4u);
    EXPECT_FALSE(particles.isPlaying());
    particles.Clear();
    EXPECT_EQ(particles.particleCount(), 0u);
    particles.Play();
    RunFrames(1, 0.25);
    EXPECT_EQ(particles.particleCount(), 2u);
}

// The second burst has room for only 10 of its 20 particles and is cut short, not refused.
TEST_F(ParticleFixture, BurstsWorkWhileStoppedAndRespectMaxParticles) {
    particles.Stop();
    particles.SetMaxParticles(30);
    particles.Emit(20);
    EXPECT_EQ(particles.particleCount(), 20u);
    particles.Emit(20);
    EXPECT_EQ(particles.particleCount(), 30u);
}

// The speed is 4 x 1.5 = 6. The angle is measured from the axis to the cone's side, so no
// direction may stray more than 10 degrees from forward.
TEST_F(ParticleFixture, StartSpeedTimesMultiplierAlongTheConeAroundForward) {
    particles.transform().LookAt(glm::vec3(1, 0, 0));
    particles.SetConeAngle(10.0f);
    particles.SetStartSpeed(4.0f);
    particles.SetStartSpeedMultiplier(1.5f);
    particles.Emit(50);
    for (const ParticleSystem::Particle& particle : particles.particles()) {
        EXPECT_NEAR(glm::length(particle.velocity), 6.0f, 1e-4f);
        EXPECT_GE(glm::dot(glm::normalize(particle.velocity), glm::vec3(1, 0, 0)),
                  std::cos(glm::radians(10.0f)) - 1e-5f);
    }
}

// Three particles share one mesh and one render item: 4 vertices and 6 indices each give 12 and
// 18.
TEST_F(ParticleFixture, DrawsOneCameraFacingQuadPerParticle) {
    Camera& camera = RenderTest::AddCamera(scene, {0, 0, -10}, {0, 0, 0});
    particles.Stop();
    particles.Emit(3);
    RenderList list = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_EQ(list.items.size(), 1u);
    const Mesh& mesh = *list.items[0].mesh;
    EXPECT_EQ(mesh.vertices().size(), 12u);
    EXPECT_EQ(mesh.indices().size(), 18u);
    for (const Vertex& vertex : mesh.vertices()) {
        EXPECT_NEAR(glm::dot(vertex.normal, -camera.forward()), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(list.items[0].material->transparent());
}

} // namespace
} // namespace Engine
