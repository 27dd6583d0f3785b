#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/FixedJoint.h"
#include "Engine/Physics/HingeJoint.h"
#include "PhysicsFixture.h"

#include <glm/geometric.hpp>

using namespace Engine;

TEST_F(PhysicsTest, JointsHoldTheirBodies) {
    // A shoulder fixed in the world, an arm hanging from it by a ball joint, and a hand pulled
    // sideways by a force on a hinge at the arm's end: a small rig like the hero's.
    Rigidbody& shoulder = Ball("Shoulder", {0, 10, 0}, true);
    shoulder.gameObject().AddComponent<FixedJoint>();
    Rigidbody& arm = Ball("Arm", {0, 8, 0}, true);
    auto& elbow = arm.gameObject().AddComponent<CharacterJoint>();
    elbow.SetConnectedBody(&shoulder);
    elbow.SetAnchor({0, 2, 0}); // at the shoulder
    elbow.SetSwingLimits(170.0f, 170.0f);
    Rigidbody& hand = Ball("Hand", {0, 6, 0}, true);
    auto& wrist = hand.gameObject().AddComponent<HingeJoint>();
    wrist.SetConnectedBody(&arm);
    wrist.SetAnchor({0, 2, 0});
    wrist.SetAxis({0, 0, 1});

    for (int step = 0; step < 100; ++step) {
        hand.AddForce({20, 0, 0});
        Step();
    }
    EXPECT_TRUE(elbow.isFormed() && wrist.isFormed());
    EXPECT_NEAR(glm::length(shoulder.position() - glm::vec3(0, 10, 0)), 0.0f, 0.01f) << "fixed to the world";
    EXPECT_NEAR(glm::length(arm.position() - shoulder.position()), 2.0f, 0.05f);
    EXPECT_NEAR(glm::length(hand.position() - arm.position()), 2.0f, 0.05f);
    EXPECT_GT(hand.position().x, 0.5f) << "the pull swings the chain sideways";
    EXPECT_NEAR(hand.position().z, 0.0f, 0.01f) << "the hinge keeps the hand in its plane";
}

TEST_F(PhysicsTest, JointBreaksUnderMoreThanItsBreakForce) {
    struct BreakLog : Behaviour, PhysicsEvents {
        float brokeAt = 0.0f;
        void OnJointBreak(float force) override { brokeAt = force; }
    };
    Rigidbody& weight = Ball("Weight", {0, 5, 0}, true);
    weight.SetMass(10.0f);
    auto& hook = weight.gameObject().AddComponent<FixedJoint>();
    hook.SetBreakForce(50.0f); // the weight pulls with 98 N
    auto& log = weight.gameObject().AddComponent<BreakLog>();
    const Ref<FixedJoint> alive(hook);

    for (int frame = 0; frame < 5; ++frame) {
        Step();
        scene.Frame(0.0); // flushes the destroy
    }
    EXPECT_EQ(log.brokeAt, 50.0f);
    EXPECT_FALSE(alive);
    EXPECT_LT(weight.position().y, 5.0f);
}
