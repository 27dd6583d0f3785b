/*
 * Measures the turn of a windmill's kinematic body over single steps, forward and reversed, and
 * checks its angle, sign and axis.
 */
#include "Game/LevelObjects/Windmill.h"
#include "Tests/Game/LevelObjects/PropsTestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace Tarnwick;
using PropsTest::PropsScene;

TEST(Windmill, TurnsAboutItsOwnZByTheStepTimesTheSpeed) {
    for (const bool reverse : {false, true}) {
        PropsScene props;
        Engine::GameObject& blades = props.scene().CreateGameObject("Blades");
        // Facing 90 degrees to the side points the blades' own z along the world's x. A turn about
        // the world's z would show up on another local axis and fail.
        const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        blades.transform().SetRotation(facing);
        auto& body = blades.AddComponent<Engine::Rigidbody>();
        body.SetIsKinematic(true);
        blades.AddComponent<Engine::BoxCollider>().SetSize({8.0f, 0.5f, 0.5f});
        auto& windmill = blades.AddComponent<Windmill>();
        windmill.BladeRB = body;
        windmill.RotateSpeed = 90.0f;
        windmill.isReverse = reverse;
        props.Step(5);
        for (int step = 0; step < 3; ++step) {
            const glm::quat before = body.rotation();
            props.Step();
            // The turn of one step, seen in the blades' own frame.
            const glm::quat turned = glm::inverse(before) * body.rotation();
            // The angle itself has no direction, so the sign comes from the axis. With 90 degrees
            // per second and steps of 0.02 s it is 1.8, negative when running forward.
            const float degrees = glm::degrees(glm::angle(turned)) * glm::sign(glm::axis(turned).z);
            EXPECT_NEAR(degrees, reverse ? 1.8f : -1.8f, 1e-3f) << (reverse ? "reverse" : "forward");
            EXPECT_GT(std::abs(glm::axis(turned).z), 0.9999f) << "about its own z axis";
        }
    }
}
