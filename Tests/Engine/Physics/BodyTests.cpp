/*
 * Checks how rigid bodies move: forces, drag, explosions, kinematic motion and transforms moved by
 * hand. The shared fixture supplies the scene, the physics world and helpers that place bodies,
 * and Step advances the simulation by fixed steps of kStep. Expected values are worked out from
 * the step rule rather than recorded. Tests that loop over cases destroy each body at the end of
 * its pass, so that the next one starts alone.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace Engine;

TEST_F(PhysicsTest, NothingMovesUntilSimulateIsCalled) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("Ball", {0, 5, 0}, true);
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    for (int frame = 0; frame < 60; ++frame) {
        scene.Frame(0.02); // physics steps are due, but nobody advances the simulation
    }
    // Compared exactly, because a body that was never stepped must not have changed by even a
    // rounding error.
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(ball.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(world.stepCount(), 0);

    Step();
    // One step of gravity gives -9.81 * 0.02 = -0.1962.
    EXPECT_NEAR(ball.velocity().y, -9.81f * kStep, 1e-5f);
    EXPECT_LT(ball.transform().position().y, 5.0f);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRulePerStep) {
    struct Case {
        ForceMode mode;
        float expectedChange; // for 10 units along x on a body of mass 2 over one step of 0.02 s
    };
    // The changes are 0.1, 0.2, 5 and 10: the first two scale with the step time, and only Force
    // and Impulse are divided by the mass.
    const Case cases[] = {
        {ForceMode::Force, 10.0f * kStep / 2.0f},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Ball("Body", {0, 0, 0});
        body.SetMass(2.0f);
        body.SetVelocity({1, 0, 0});
        body.AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body.velocity().x, 1.0f + c.expectedChange, 1e-5f);
        Step();
        EXPECT_NEAR(body.velocity().x, 1.0f + c.expectedChange, 1e-5f) << "applied once, not every step";
        // The next body is placed at the same spot and would overlap this one if it stayed.
        scene.DestroyImmediate(body.gameObject());
    }
}

TEST_F(PhysicsTest, LinearDragDividesVelocityEveryStep) {
    for (const float drag : {0.0f, 1.0f, 10.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody& body = Ball("Body", {0, 0, 0});
        body.SetDrag(drag);
        body.SetAngularDrag(0.0f);
        body.SetVelocity({0, 0, 20});
        Step();
        // With drag 10 one step gives 20 / 1.2, about 16.67; with drag 0 the speed stays 20.
        EXPECT_NEAR(body.velocity().z, 20.0f / (1.0f + drag * kStep), 1e-4f);
        // Together with the step above this makes 50, the exponent used below.
        Step(49);
        EXPECT_NEAR(body.velocity().z, 20.0f / std::pow(1.0f + drag * kStep, 50.0f), 1e-3f);
        scene.DestroyImmediate(body.gameObject());
    }
}

TEST_F(PhysicsTest, ExplosionFallsOffLinearlyToNothingAtItsRadius) {
    constexpr float kForce = 40.0f;
    constexpr float kRadius = 20.0f;
    struct Case {
        float distance;
        float expectedSpeed; // impulse mode on mass 2
    };
    // At distance 10 the impulse is 40 * (1 - 10 / 20) = 20, which gives mass 2 a speed of 10.
    const Case cases[] = {
        {10.0f, kForce * 0.5f / 2.0f}, // half way out: half the impulse
        {15.0f, kForce * 0.25f / 2.0f},
        {20.5f, 0.0f}, // beyond the radius
        {40.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const glm::vec3 start(c.distance, 0, 0);
        Rigidbody& body = Ball("Body", start);
        body.SetMass(2.0f);
        body.AddExplosionForce(kForce, {0, 0, 0}, kRadius, 0.0f, ForceMode::Impulse);
        Step();
        EXPECT_NEAR(glm::length(body.velocity()), c.expectedSpeed, 1e-4f);
        // A zero velocity has no direction to normalise, so the bodies out of reach are checked
        // for not having moved at all.
        if (c.expectedSpeed == 0.0f) {
            EXPECT_EQ(body.position(), start);
        } else {
            EXPECT_NEAR(glm::normalize(body.velocity()).x, 1.0f, 1e-5f) << "straight away from the centre";
        }
        scene.DestroyImmediate(body.gameObject());
    }

    // The upward modifier lowers the apparent centre: the push tilts upwards, its strength unchanged.
    Rigidbody& lifted = Ball("Lifted", {10, 0, 0});
    // The centre drops to (0, -10, 0), so the push runs along (10, 10, 0) and its unit y is the
    // root of one half. The strength still uses the true distance 10, giving 20; measured from the
    // lowered centre it would be about 11.7.
    lifted.AddExplosionForce(kForce, {0, 0, 0}, kRadius, 10.0f, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(lifted.velocity()), kForce * 0.5f, 1e-4f);
    EXPECT_NEAR(glm::normalize(lifted.velocity()).y, std::sqrt(0.5f), 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
    GameObject& paddle = Place("Paddle", {0, 0, 0});
    paddle.AddComponent<BoxCollider>();
    auto& mover = paddle.AddComponent<Rigidbody>();
    mover.SetIsKinematic(true);
    Rigidbody& ball = Ball("Ball", {2, 0, 0});
    auto& log = ball.gameObject().AddComponent<ContactLog>();

    for (int step = 1; step <= 20; ++step) {
        // Each target lies 0.1 further on, so the speed derived from the movement is 0.1 / 0.02 =
        // 5.
        mover.MovePosition({0.1f * static_cast<float>(step), 0, 0});
        Step();
        ASSERT_NEAR(paddle.transform().position().x, 0.1f * static_cast<float>(step), 1e-5f);
    }
    EXPECT_NEAR(mover.velocity().x, 5.0f, 1e-3f);
    EXPECT_GT(ball.velocity().x, 4.0f) << "pushed ahead of the paddle";
    EXPECT_GT(ball.transform().position().x, 2.05f);
    // A single entry, although the paddle goes on moving towards the ball after the touch.
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_NEAR(log.collisions.front().relativeVelocity.x, 5.0f, 1e-3f) << "the paddle's speed at the touch";

    // Moving the transform by hand teleports it without a velocity.
    paddle.transform().SetPosition({-10, 0, 0});
    Step();
    EXPECT_EQ(mover.position(), glm::vec3(-10, 0, 0));
    EXPECT_EQ(mover.velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, HandMovedTransformsTeleportDynamicBodiesAndGravityCanBeOff) {
    Rigidbody& ball = Ball("Ball", {0, 10, 0}, true);
    Step(10);
    const float fallSpeed = ball.velocity().y;
    ball.transform().SetPosition({3, 20, 0});
    Step();
    EXPECT_NEAR(ball.position().x, 3.0f, 1e-5f);
    // Gravity is added to the velocity before the position advances, so the new speed already
    // applies to this step.
    EXPECT_NEAR(ball.position().y, 20.0f + (fallSpeed - 9.81f * kStep) * kStep, 1e-4f) << "velocity kept";

    ball.SetUseGravity(false);
    const glm::vec3 speed = ball.velocity();
    Step(10);
    // An exact match: with gravity off nothing else acts on the ball.
    EXPECT_EQ(ball.velocity(), speed);
}
