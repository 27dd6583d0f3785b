/*
 * Checks that local and world placement agree while parents move, turn, scale or change, and that
 * active state follows the hierarchy. Each test owns its Scene and holds references to transforms
 * created through it, so the scene has to outlive them. Values are mostly set on one side, world
 * or local, and read back on the other, which exercises both the composition with the parent and
 * its inverse.
 */
#include "Engine/Core/Scene.h"
#include "Tests/Support/ExpectNear.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using namespace Engine;

using TestSupport::ExpectNear;

TEST(Transform, WorldPlacementThroughARotatedScaledParent) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("P").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = scene.CreateGameObject("C", &parent).transform();
    child.SetLocalPosition({0, 0, 1});

    // A positive turn about y swings forward (+z) to the right (+x).
    ExpectNear(parent.forward(), {1, 0, 0});
    // Scale, then turn, then shift: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    child.SetPosition({10, 0, 4});
    // The world offset (0, 0, 4) is turned back to (-4, 0, 0) and then divided by the scale 2.
    ExpectNear(child.localPosition(), {-2, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
}

TEST(Transform, ReparentKeepsWorldOrLocalPlacement) {
    Scene scene;
    Transform& a = scene.CreateGameObject("A").transform();
    a.SetPosition({5, 0, 0});
    Transform& b = scene.CreateGameObject("B").transform();
    b.SetPosition({1, 1, 1});

    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 1, 1});
    ExpectNear(b.localPosition(), {-4, 1, 1});

    // With false the local value (-4, 1, 1) is kept and now counts as the world position, so b
    // jumps.
    b.SetParent(nullptr, false);
    ExpectNear(b.position(), {-4, 1, 1});
    EXPECT_EQ(scene.rootTransforms().size(), 2u);

    b.SetParent(&a);
    a.SetParent(&b); // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, LookAtPointsForwardAndKeepsUp) {
    Scene scene;
    Transform& t = scene.CreateGameObject("T").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -10});
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
    t.LookAt({3, 4, 0});
    ExpectNear(t.forward(), {0.6f, 0.8f, 0});
}

TEST(Transform, DeactivatingAParentDeactivatesTheHierarchy) {
    Scene scene;
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    parent.SetActive(false);
    // The child's own flag stays set, so detaching it below is enough to make it active again.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST(Transform, WorldPlacementFollowsChangesAnywhereUpTheHierarchy) {
    Scene scene;
    Transform& root = scene.CreateGameObject("Root").transform();
    Transform& middle = scene.CreateGameObject("Middle", &root).transform();
    Transform& leaf = scene.CreateGameObject("Leaf", &middle).transform();
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.position(), {0, 0, 1}); // read once, so the world placement is known

    root.SetPosition({5, 0, 0});
    ExpectNear(leaf.position(), {5, 0, 1});
    middle.SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    ExpectNear(leaf.position(), {6, 0, 0});
    ExpectNear(leaf.forward(), {1, 0, 0});
    middle.SetLocalScale({3, 3, 3});
    // The scale stretches the leaf's offset from 1 to 3, so x is 5 + 3.
    ExpectNear(leaf.position(), {8, 0, 0});

    Transform& other = scene.CreateGameObject("Other").transform();
    other.SetPosition({0, 10, 0});
    leaf.SetParent(&other, false);
    ExpectNear(leaf.position(), {0, 10, 1});
}
