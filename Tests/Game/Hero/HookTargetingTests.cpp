/*
 * Checks where a press sends the hook. Each test presses a screen point, runs a frame and reads
 * the place of the current hook's NextTarget or the state of the hook point object behind it.
 * Expected places come from the camera's own ray through the aimed pixel and from box walls added
 * before the press. A fresh HeroScene starts with the left hand, and each release passes the turn
 * to the other.
 */
#include "Game/HookPoint.h"
#include "Tests/Game/Hero/HeroTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

using namespace Tarnwick;
using HeroTest::HeroScene;

namespace {
// Drops the point onto the ray and measures what is left. The dot product is a length along the
// ray only for a unit direction, and it is not clamped, so a point behind the origin is measured
// against the extended line.
float DistanceFromRay(const Engine::Ray& ray, glm::vec3 point) {
    const glm::vec3 along = ray.origin + ray.direction * glm::dot(point - ray.origin, ray.direction);
    return glm::distance(point, along);
}

// Returns the place by value, since a later press of the same hand moves the same hook point. The
// closing release and frame switch sides, so successive calls alternate hands and each starts with
// no finger down.
glm::vec3 AimAt(HeroScene& hero, glm::vec2 screenPoint) {
    hero.Press(screenPoint);
    hero.Step();
    const glm::vec3 target = hero.player->CurrentHook->NextTarget->position();
    hero.Release(screenPoint);
    hero.Step();
    return target;
}
} // namespace

TEST(HookTargeting, AimsATwentiethOfTheScreenAboveTheFingerAndSixtyFiveUnitsOutInTheOpen) {
    HeroScene hero;
    const glm::vec3 target = AimAt(hero, {200.0f, 400.0f});
    const Engine::Ray aim = hero.camera->ScreenPointToRay({200.0f, 440.0f}); // 800 / 20 above
    EXPECT_LT(DistanceFromRay(aim, target), 1e-3f);
    EXPECT_NEAR(glm::distance(aim.origin, target), 65.0f, 1e-3f);
    EXPECT_GT(DistanceFromRay(hero.camera->ScreenPointToRay({200.0f, 400.0f}), target), 1.0f)
        << "not through the finger itself";
}

TEST(HookTargeting, StopsAtTheFirstSceneryAndLogsItsName) {
    HeroScene hero;
    hero.AddWall("Ceiling", {0.0f, 3.0f, 30.0f}, {40.0f, 40.0f, 1.0f});
    const glm::vec3 target = AimAt(hero, {240.0f, 400.0f});
    EXPECT_NEAR(target.z, 29.5f, 1e-3f) << "on the wall's near face";
    EXPECT_NE(std::find(hero.log.begin(), hero.log.end(), "Ceiling"), hero.log.end());
}

TEST(HookTargeting, PassesThroughTheHeroAndHookPointsButStopsBehindThem) {
    HeroScene hero;
    hero.AddWall("HeroPart", {0.0f, 3.0f, 10.0f}, {40.0f, 40.0f, 1.0f}, "Player");
    hero.AddWall("OldPoint", {0.0f, 3.0f, 15.0f}, {40.0f, 40.0f, 1.0f}, "HookPoint");
    hero.AddWall("Wall", {0.0f, 3.0f, 20.0f}, {40.0f, 40.0f, 1.0f});
    // The near faces lie at 9.5, 14.5 and 19.5; only the last box is on a layer that stops the
    // aim, so the target lands at 20 - 0.5.
    EXPECT_NEAR(AimAt(hero, {240.0f, 400.0f}).z, 19.5f, 1e-3f);
}

TEST(HookTargeting, SceneryBeyondAHundredUnitsIsOpenSky) {
    HeroScene hero;
    hero.AddWall("FarWall", {0.0f, 3.0f, 120.0f}, {400.0f, 400.0f, 1.0f});
    const glm::vec3 target = AimAt(hero, {240.0f, 400.0f});
    EXPECT_NEAR(glm::distance(hero.camera->ScreenPointToRay({240.0f, 440.0f}).origin, target), 65.0f, 1e-3f);
}

TEST(HookTargeting, EachHandKeepsOneHookPointUnderTheLevelsHookPointsAndMovesItToEveryAim) {
    HeroScene hero;
    std::vector<glm::vec3> aims;
    for (int press = 0; press < 10; ++press) {
        aims.push_back(AimAt(hero, {100.0f + 20.0f * static_cast<float>(press), 500.0f}));
    }
    Engine::Transform& points = *hero.level->HookPoints;
    ASSERT_EQ(points.childCount(), 2u) << "one a hand, however many presses";
    EXPECT_EQ(hero.player->Left.NextTarget.get(), &points.GetChild(0));
    EXPECT_EQ(hero.player->Right.NextTarget.get(), &points.GetChild(1));
    // Presses 0, 2, 4, 6 and 8 fall to the left hand and the odd ones to the right, so the last
    // aims are 8 and 9.
    EXPECT_EQ(hero.player->Left.NextTarget->position(), aims[8]);
    EXPECT_EQ(hero.player->Right.NextTarget->position(), aims[9]);
    // Copied before the level is destroyed, because the hero sits in that level and cannot be
    // asked afterwards.
    const Engine::Ref<Engine::Transform> last = hero.player->Right.NextTarget;
    hero.scene().Destroy(hero.level->gameObject());
    hero.Step();
    EXPECT_FALSE(last) << "gone with the level";
}

TEST(HookTargeting, BothPointsAreMadeHiddenWithTheLevelSoAimingMakesNoObject) {
    HeroScene hero;
    Engine::Transform& points = *hero.level->HookPoints;
    ASSERT_EQ(points.childCount(), 2u);
    for (std::size_t i = 0; i < points.childCount(); ++i) {
        const auto& point = *points.GetChild(i).gameObject().GetComponent<HookPoint>();
        EXPECT_FALSE(point.Renderer->enabled()) << "no ball before the hand aims";
        EXPECT_FALSE(point.HookIndicator->activeSelf()) << "no ring either";
    }
    EXPECT_FALSE(hero.player->Left.NextTarget) << "none aimed at yet";
    const std::size_t objects = hero.scene().objectCount();
    hero.Press({100.0f, 600.0f});
    hero.Step();
    EXPECT_EQ(hero.player->Left.NextTarget.get(), &points.GetChild(0));
    EXPECT_TRUE(hero.player->Left.NextTarget->gameObject().GetComponent<HookPoint>()->Renderer->enabled());
    EXPECT_EQ(hero.scene().objectCount(), objects);
}

TEST(HookTargeting, TheIndicatorShowsWhileTheHookIsOutAndFacesAlongTheView) {
    HeroScene hero;
    // The tilt gives the check its force: an indicator still facing +z would be 2 sin(10 degrees),
    // about 0.35, away from the camera's forward.
    hero.camera->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    hero.Press({100.0f, 600.0f});
    hero.Step(3);
    auto& point = *hero.player->Left.NextTarget->gameObject().GetComponent<HookPoint>();
    ASSERT_TRUE(point.HookIndicator);
    EXPECT_TRUE(point.HookIndicator->activeSelf());
    EXPECT_LT(glm::distance(point.HookIndicator->transform().forward(), hero.camera->forward()), 1e-4f);
    hero.Release();
    hero.Step();
    EXPECT_FALSE(point.HookIndicator->activeSelf()) << "the retract hides it";
}
