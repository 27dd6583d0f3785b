/*
 * Checks how the follow camera drops back with the hero's forward speed and how the goal fades in
 * with distance. Both map an input range onto an output range with clamping, and the tests feed
 * values inside, outside and at reversed or empty ranges. The camera tests call ManualStart and
 * ManualUpdate directly and set the root's velocity by hand, so no physics step is involved. The
 * goal test moves the root and steps the whole scene instead.
 */
#include "Engine/Render/Components/MeshRenderer.h"
#include "Game/AppearingGoal.h"
#include "Game/FollowCamera.h"
#include "Tests/Game/Hero/HeroTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Tarnwick;
using HeroTest::HeroScene;

namespace {
// Starts the rig on the hero's root bone after the maps are set. ManualStart puts it on the root;
// the offset is added from the first ManualUpdate on.
FollowCamera& MakeRig(HeroScene& hero, glm::vec2 velocityMap, glm::vec2 cameraZMap) {
    auto& rig = hero.scene().CreateGameObject("CameraRig").AddComponent<FollowCamera>();
    rig.offset = {0.0f, 4.0f, -9.0f};
    rig.velocityMap = velocityMap;
    rig.cameraZMap = cameraZMap;
    rig.ManualStart(*hero.player->RootBone);
    return rig;
}
} // namespace

TEST(FollowCamera, FallsBackWithForwardSpeedEasedByTheFrameTime) {
    HeroScene hero;
    hero.root->transform().SetPosition({1.0f, 2.0f, 3.0f});
    FollowCamera& rig = MakeRig(hero, {20.0f, 60.0f}, {0.0f, -10.0f});
    EXPECT_EQ(rig.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f))
        << "on the root, without the offset yet";
    hero.root->SetVelocity({5.0f, -3.0f, 40.0f}); // half way through the speed range
    // Speed 40 lies halfway in 20 to 60, so the target is half of -10, which is -5. The easing
    // share is 10 x 1/60 = 1/6, giving -5/6. The sideways and falling speed have no part in it.
    rig.ManualUpdate(1.0f / 60.0f);
    EXPECT_NEAR(rig.speedOffset.z, -5.0f / 6.0f, 1e-5f) << "a sixth of the gap to -5";
    EXPECT_LT(glm::distance(rig.transform().position(), glm::vec3(1.0f, 6.0f, -6.0f - 5.0f / 6.0f)), 1e-5f);
    // The remaining gap is 25/6 and a sixth of it is 25/36, so the offset goes from -30/36 to
    // -55/36, about -1.53.
    rig.ManualUpdate(1.0f / 60.0f);
    EXPECT_NEAR(rig.speedOffset.z, -5.0f / 6.0f - (5.0f - 5.0f / 6.0f) / 6.0f, 1e-5f);
}

TEST(FollowCamera, TheSpeedRangeClampsAndASlowFrameJumpsToTheTarget) {
    struct Case {
        glm::vec2 velocityMap;
        float speed;
        float target;
    };
    // Speeds below the range, backward ones included, give 0 and speeds above it give the full
    // -10. An empty range (30 to 30) must give 0 and not divide by zero. A reversed range works
    // too: (50 - 60) / (20 - 60) = 0.25, so -2.5.
    for (const Case& c : {Case{{20.0f, 60.0f}, 10.0f, 0.0f}, Case{{20.0f, 60.0f}, -50.0f, 0.0f},
                          Case{{20.0f, 60.0f}, 90.0f, -10.0f}, Case{{30.0f, 30.0f}, 90.0f, 0.0f},
                          Case{{60.0f, 20.0f}, 50.0f, -2.5f}}) {
        HeroScene hero;
        FollowCamera& rig = MakeRig(hero, c.velocityMap, {0.0f, -10.0f});
        hero.root->SetVelocity({0.0f, 0.0f, c.speed});
        rig.ManualUpdate(0.2f); // 0.2 s x 10 > 1: no easing
        EXPECT_NEAR(rig.speedOffset.z, c.target, 1e-5f) << c.speed;
        EXPECT_EQ(rig.speedOffset.x, 0.0f);
    }
}

TEST(FollowCamera, TheSpeedOffsetCarriesOverToTheNextLevel) {
    HeroScene hero;
    FollowCamera& rig = MakeRig(hero, {20.0f, 60.0f}, {0.0f, -10.0f});
    hero.root->SetVelocity({0.0f, 0.0f, 60.0f});
    rig.ManualUpdate(0.5f);
    // The second start must leave speedOffset alone; a reset there would make the camera jump
    // forward between levels.
    rig.ManualStart(*hero.player->RootBone);
    EXPECT_FLOAT_EQ(rig.speedOffset.z, -10.0f);
}

namespace {
AppearingGoal& MakeGoal(HeroScene& hero, glm::vec2 distanceMap, float goalZ) {
    Engine::GameObject& goal = hero.scene().CreateGameObject("Goal", &hero.level->transform());
    goal.transform().SetPosition({0.0f, 0.0f, goalZ});
    // The shared material starts at alpha 1, so the test can later show that the fade did not
    // write to it.
    goal.AddComponent<Engine::MeshRenderer>().sharedMaterial().SetColor({0.2f, 0.9f, 0.4f, 1.0f});
    auto& fade = goal.AddComponent<AppearingGoal>();
    fade.DistanceMap = distanceMap;
    fade.AlphaMap = {0.0f, 255.0f};
    fade.GoalZ = goal.transform();
    return fade;
}
} // namespace

TEST(AppearingGoal, FadesInAsTheHeroNearsAlongZFromEitherSide) {
    HeroScene hero;
    AppearingGoal& fade = MakeGoal(hero, {50.0f, 10.0f}, 100.0f);
    Engine::MeshRenderer& renderer = *fade.gameObject().GetComponent<Engine::MeshRenderer>();
    // The distance range is reversed, 50 to 10, so nearer means more opaque. At z 70 the distance
    // is 30 and (30 - 50) / (10 - 50) = 0.5, hence 127.5. At 95 the distance of 5 clamps to 255,
    // and at 40 the distance of 60 clamps to 0.
    for (const auto& [heroZ, alpha] : std::vector<std::pair<float, float>>{
             {70.0f, 127.5f}, {95.0f, 255.0f}, {40.0f, 0.0f}, {130.0f, 127.5f}, {105.0f, 255.0f}}) {
        hero.root->transform().SetPosition({7.0f, 3.0f, heroZ}); // only z counts
        hero.Step();
        EXPECT_FLOAT_EQ(fade.Distance, std::abs(100.0f - heroZ));
        EXPECT_NEAR(fade.Alpha, alpha, 1e-3f) << heroZ;
        const Engine::Color c = renderer.material().color();
        EXPECT_NEAR(c.a, alpha / 255.0f, 1e-5f);
        EXPECT_EQ(glm::vec3(c), glm::vec3(0.2f, 0.9f, 0.4f)) << "only the alpha changes";
    }
    EXPECT_EQ(renderer.sharedMaterial().color().a, 1.0f) << "the fade works on the goal's own material";
    // MakeGoal never sets Player, so the component has to find the hero on its own.
    EXPECT_EQ(fade.Player.get(), hero.player);
}
