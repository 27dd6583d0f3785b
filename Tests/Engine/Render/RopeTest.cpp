#include "Engine/Render/Components/Rope.h"

#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/VerletRope.h"
#include "RenderTestScene.h"
#include "Tests/Support/RopeRuns.h"
#include "Tests/Support/SequentialVerletRope.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace Engine {
namespace {

VerletRope Settled(float length, const glm::vec3& start, const glm::vec3& end) {
    VerletRope rope(16);
    rope.SetLength(length);
    rope.SetIterations(40);
    rope.Reset(start, end);
    for (int step = 0; step < 600; ++step) {
        rope.Step(1.0f / 120.0f, start, end);
    }
    return rope;
}

TEST(VerletRopeTest, SlackRopeKeepsItsLengthAndSags) {
    const glm::vec3 start(0, 0, 0);
    const glm::vec3 end(1, 0, 0);
    const VerletRope rope = Settled(2.0f, start, end);
    EXPECT_NEAR(rope.currentLength(), 2.0f, 0.02f);
    EXPECT_EQ(rope.points().front(), start);
    EXPECT_EQ(rope.points().back(), end);
    EXPECT_LT(rope.points()[8].y, -0.5f) << "the middle hangs below the ends";
}

TEST(VerletRopeTest, ShortRopeRunsStraightBetweenItsEnds) {
    const VerletRope rope = Settled(0.5f, {0, 0, 0}, {0, 0, 3});
    EXPECT_NEAR(rope.currentLength(), 3.0f, 1e-3f);
    for (const glm::vec3& point : rope.points()) {
        EXPECT_NEAR(point.x, 0.0f, 1e-4f);
        EXPECT_NEAR(point.y, 0.0f, 0.05f);
    }
}

TEST(VerletRopeTest, SettledRopeRestsUntilAnEndOrItsLengthChanges) {
    const glm::vec3 start(0, 0, 0);
    VerletRope rope = Settled(2.0f, start, {1, 0, 0});
    ASSERT_TRUE(rope.resting());
    const std::vector<glm::vec3> hanging = rope.points();
    rope.Step(1.0f / 120.0f, start, {1, 0, 0});
    EXPECT_EQ(rope.points(), hanging);

    rope.Step(1.0f / 120.0f, start, {1.2f, 0, 0});
    EXPECT_FALSE(rope.resting());
    EXPECT_EQ(rope.points().back(), glm::vec3(1.2f, 0, 0));
    EXPECT_NE(rope.points()[8], hanging[8]) << "the chain moves with its end";

    VerletRope shortened = Settled(2.0f, start, {1, 0, 0});
    shortened.SetLength(1.5f);
    shortened.Step(1.0f / 120.0f, start, {1, 0, 0});
    EXPECT_GT(shortened.points()[8].y, hanging[8].y) << "a shorter rope pulls its middle up";
}

// How far the engine's rope may be from the plain step, in metres. A phone screen 2400 pixels tall
// under the game's 60° field of view shows a pixel as 0.48 mm for each metre of distance; the camera
// follows 15 m behind the hero, where a pixel is 7 mm, so this is a seventh of one. Even at 2 m, the
// nearest the hero's ropes are drawn to the lens, it is a pixel. (A rope stopped at rest sits up to
// 0.15 mm from where the plain step lets it creep, and a sudden end move carries that into the swing.)
constexpr float kSameLook = 1e-3f;

TEST(VerletRopeTest, DrawsTheSameChainAsThePlainStep) {
    struct Case {
        const char* name;
        TestSupport::RopeRun run;
        bool comesToRest;
    };
    // An odd number of segments puts the constraint at the pinned end on the other diagonals.
    TestSupport::RopeRun oddChain = TestSupport::SwingRun();
    oddChain.segments = 7;
    const Case cases[] = {
        {"thrown, swung under and pulled back", TestSupport::SwingRun(), false},
        {"the same on seven segments", oddChain, false},
        {"between still ends", TestSupport::RestingRun(), true},
        {"at rest, then an end jumps away and back", TestSupport::EndJumpRun(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rope = TestSupport::RopeFor<VerletRope>(c.run);
        auto plain = TestSupport::RopeFor<TestSupport::SequentialVerletRope>(c.run);
        float largest = 0.0f;
        int restingSteps = 0;
        TestSupport::StepBoth(c.run, 3840, rope, plain, [&] {
            largest = std::max(largest, TestSupport::PointGap(rope.points(), plain.points()));
            restingSteps += rope.resting() ? 1 : 0;
        });
        EXPECT_LT(largest, kSameLook);
        EXPECT_EQ(restingSteps > 0, c.comesToRest) << restingSteps << " steps skipped at rest";
    }
}

struct RopeFixture : ::testing::Test {
    Scene scene;
    GameObject& start = scene.CreateGameObject("HookStart");
    GameObject& end = scene.CreateGameObject("HookEnd");
    GameObject& holder = scene.CreateGameObject("Rope");
    Rope* rope = nullptr;
    RopeMesh* mesh = nullptr;

    void SetUp() override {
        end.transform().SetPosition({2, 0, 0});
        {
            Scene::ConstructionScope construction(scene);
            rope = &holder.AddComponent<Rope>();
            rope->SetStartPoint(&start.transform());
            rope->SetEndPoint(&end.transform());
            rope->SetLength(3.0f);
            mesh = &holder.AddComponent<RopeMesh>();
        }
        RenderTest::AddCamera(scene, {0, 0, -10}, {0, 0, 0});
    }
};

TEST_F(RopeFixture, FollowsItsEndsAndHoldsTheLengthSetting) {
    for (int frame = 0; frame < 120; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    EXPECT_NEAR(rope->simulation().currentLength(), 3.0f, 0.05f);
    end.transform().SetPosition({0, -1, 0});
    rope->SetLength(0.5f);
    for (int frame = 0; frame < 60; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    EXPECT_EQ(rope->points().back(), glm::vec3(0, -1, 0));
    EXPECT_NEAR(rope->simulation().currentLength(), 1.0f, 0.02f) << "ends 1 apart, rope 0.5 long: taut";
}

TEST_F(RopeFixture, DisabledMeshIsNotDrawnWhileTheRopeGoesOn) {
    scene.Frame(1.0 / 60.0);
    RenderList shown = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_EQ(shown.items.size(), 1u);
    EXPECT_EQ(shown.items[0].mesh, &mesh->mesh());
    EXPECT_FALSE(mesh->mesh().empty());

    mesh->SetEnabled(false);
    end.transform().SetPosition({0, 0, 5});
    for (int frame = 0; frame < 30; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    EXPECT_TRUE(RenderWorld::Of(scene).BuildRenderList({100, 100}).items.empty());
    EXPECT_EQ(rope->points().back(), glm::vec3(0, 0, 5)) << "the simulation follows the ends while hidden";
}

TEST_F(RopeFixture, HiddenRopeKeepsStraightToItsEndsAndHangsAgainOnceShown) {
    mesh->SetEnabled(false);
    end.transform().SetPosition({1, 0, 0});
    for (int frame = 0; frame < 30; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    for (const glm::vec3& point : rope->points()) {
        EXPECT_NEAR(point.y, 0.0f, 1e-6f) << "a slack rope nobody sees is not simulated";
    }
    mesh->SetEnabled(true);
    for (int frame = 0; frame < 60; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    EXPECT_LT(rope->points()[rope->points().size() / 2].y, -0.5f) << "shown, it hangs as before";
}

TEST_F(RopeFixture, SegmentsNearTheCameraAreLeftOut) {
    end.transform().SetPosition({6, 0, 0});
    rope->SetLength(6.0f);
    for (int frame = 0; frame < 60; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    const glm::vec3 lens(1.0f, 0.3f, 0.0f); // just above the rope, near its start
    const auto nearestDrawn = [&] {
        float nearest = 1e9f;
        for (const std::uint32_t index : mesh->mesh().indices()) {
            nearest = std::min(nearest, glm::distance(mesh->mesh().vertices()[index].position, lens));
        }
        return nearest;
    };
    mesh->Rebuild(lens);
    EXPECT_LT(nearestDrawn(), 0.4f) << "no clearance: the whole tube, past the lens";

    mesh->SetCameraClearance(1.5f);
    mesh->Rebuild(lens);
    EXPECT_GT(nearestDrawn(), 1.5f - 2.0f * mesh->radius());
    EXPECT_GT(mesh->mesh().indices().size(), 0u) << "the far part of the rope is still drawn";

    mesh->Rebuild();
    EXPECT_LT(nearestDrawn(), 0.4f) << "without a camera nothing is left out";

    // Within the taper distance the tube thins with its distance to the lens, so its width on screen
    // stays what it is at that distance; beyond it the tube keeps its radius.
    mesh->SetNearTaper(4.0f);
    mesh->Rebuild(lens);
    const auto& points = rope->points();
    const auto& vertices = mesh->mesh().vertices();
    const std::size_t ring = vertices.size() / points.size();
    bool sawFar = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float offset = glm::distance(vertices[i * ring].position, points[i]);
        const float distance = glm::distance(points[i], lens);
        EXPECT_LE(offset, mesh->radius() * std::min(1.0f, distance / 4.0f) + 1e-4f) << "ring " << i;
        if (distance > 4.0f) {
            EXPECT_NEAR(offset, mesh->radius(), 1e-4f) << "ring " << i;
            sawFar = true;
        }
    }
    EXPECT_TRUE(sawFar);
}

} // namespace
} // namespace Engine
