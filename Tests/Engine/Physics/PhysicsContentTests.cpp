/*
 * Loads a template from the test fixtures, instantiates it, and compares the bodies, colliders,
 * material and joint on the resulting objects with the values the template is expected to give.
 * The physics asset types are registered with the resources before the load. One step then forms
 * the joint, and a downward ray shows that a child's mesh collider works as part of the root's
 * body.
 */
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsAssets.h"
#include "PhysicsFixture.h"

using namespace Engine;

TEST_F(PhysicsTest, TemplatesBuildBodiesCollidersAndJointsWithTheirFields) {
    Resources& resources = Resources::Install(scene, TARNWICK_SOURCE_DIR "/Tests/Engine/Physics/Fixtures");
    RegisterPhysicsAssets(resources);
    const auto arm = resources.Load<Template>("Templates/Arm");
    // The checks below read through the pointer, so a failed load has to stop the test here.
    ASSERT_NE(arm, nullptr);
    GameObject& root = scene.Instantiate(*arm);
    GameObject& hand = root.transform().Find("Hand")->gameObject();
    GameObject& ramp = root.transform().Find("Ramp")->gameObject();
    GameObject& zone = root.transform().Find("Zone")->gameObject();

    auto* shoulder = root.GetComponent<Rigidbody>();
    ASSERT_NE(shoulder, nullptr);
    EXPECT_TRUE(shoulder->isKinematic());
    EXPECT_EQ(root.GetComponent<CapsuleCollider>()->direction(), 0);
    auto* handBody = hand.GetComponent<Rigidbody>();
    EXPECT_EQ(hand.layer(), Layers::Player);
    EXPECT_EQ(handBody->mass(), 2.0f);
    EXPECT_EQ(handBody->drag(), 0.5f);
    EXPECT_EQ(handBody->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(hand.GetComponent<SphereCollider>()->material().bounciness, 0.5f);
    auto* joint = hand.GetComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody(), shoulder);
    ASSERT_NE(ramp.GetComponent<MeshCollider>()->sharedMesh(), nullptr);
    EXPECT_EQ(ramp.GetComponent<MeshCollider>()->sharedMesh()->triangleCount(), 2u);
    EXPECT_FALSE(zone.GetComponent<BoxCollider>()->enabled());

    Step();
    EXPECT_TRUE(joint->isFormed());
    // The ramp hangs under the arm's body, so it is part of that body (as its mesh's hull, inflated
    // by Bullet's collision margin).
    const auto onRamp = world.Raycast({1.5f, 5, 1.5f}, {0, -1, 0}, 100.0f, ~Layers::GetMask("Player"));
    // The ray skipped the Player layer, which the hand is on, so a hit here cannot be the hand.
    ASSERT_TRUE(onRamp.has_value());
    EXPECT_EQ(onRamp->collider->gameObject().name(), "Ramp");
    EXPECT_EQ(onRamp->rigidbody, shoulder);
    EXPECT_NEAR(onRamp->point.y, -3.0f + 3.5f / 4.0f, 0.06f);
}
