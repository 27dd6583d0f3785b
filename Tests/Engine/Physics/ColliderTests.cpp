/*
 * Checks collider geometry through closest point queries, bounds, ray casts and a ball coming to
 * rest. Boxes, spheres and capsules are compared with points worked out by hand, including queries
 * from inside. Mesh colliders are tested in both forms: as one-sided triangles and, once set
 * convex, as a solid hull.
 */
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "PhysicsFixture.h"
#include "Tests/Support/ExpectNear.h"

#include <glm/gtc/quaternion.hpp>

using namespace Engine;

using TestSupport::ExpectNear;

TEST_F(PhysicsTest, ClosestPointLiesOnTheSurfaceOrIsThePointItselfInside) {
    // A 2 x 2 x 2 box (size 1, scale 2) at (10, 0, 0) turned 90 degrees about y, centre shifted 0.5
    // along its local x (so along world -z).
    GameObject& boxObject = Place("Box", {10, 0, 0});
    boxObject.transform().SetLocalScale(glm::vec3(2.0f));
    boxObject.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& box = boxObject.AddComponent<BoxCollider>();
    // The scale applies to the offset as well: 0.5 * 2 = 1 along -z puts the centre at (10, 0,
    // -1).
    box.SetCenter({0.5f, 0, 0});
    auto& sphere = Place("Ball", {0, 0, 0}).AddComponent<SphereCollider>();
    sphere.SetRadius(1.5f);
    auto& capsule = Place("Capsule", {0, 0, 10}).AddComponent<CapsuleCollider>();
    capsule.SetHeight(4.0f); // caps' centres at y = ±1
    capsule.SetRadius(1.0f);

    struct Case {
        const char* what;
        const Collider* collider;
        glm::vec3 query;
        glm::vec3 expected;
    };
    // The turned box spans x 9 to 11, y -1 to 1 and z -2 to 0, so (20, 5, -10) is clamped to (11,
    // 1, -2). The capsule's top is its cap centre plus the radius, 1 + 1 = 2.
    const Case cases[] = {
        {"box face", &box, {15, 0, -1}, {11, 0, -1}},
        {"box corner", &box, {20, 5, -10}, {11, 1, -2}},
        {"inside the box", &box, {10.5f, 0.5f, -1}, {10.5f, 0.5f, -1}},
        {"sphere", &sphere, {0, 6, 0}, {0, 1.5f, 0}},
        {"inside the sphere", &sphere, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
        {"capsule side", &capsule, {5, 0.5f, 10}, {1, 0.5f, 10}},
        {"capsule cap", &capsule, {0, 8, 10}, {0, 2, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.collider->ClosestPoint(c.query), c.expected);
    }

    // A quarter turn keeps the box aligned with the world axes, so its bounds fit exactly.
    const Bounds bounds = box.bounds();
    ExpectNear(bounds.min, {9, -1, -2});
    ExpectNear(bounds.max, {11, 1, 0});
}

TEST_F(PhysicsTest, MeshCollidersCollideAsTrianglesOrAsHull) {
    // A floor quad, wound so that its front faces up.
    auto quad = std::make_shared<CollisionMesh>();
    quad->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The front follows from the index order: for 0, 2, 1 the cross product of the edges (10, 0,
    // 10) and (10, 0, 0) points along +y.
    quad->indices = {0, 2, 1, 0, 3, 2};
    auto& floor = Place("Floor", {0, 0, 0}).AddComponent<MeshCollider>();
    floor.SetSharedMesh(quad);

    Rigidbody& ball = Ball("Ball", {0, 2, 0}, true);
    Step(100);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f);
    // Cast at x = 1, z = 1 to pass beside the ball, which rests at the origin with radius 0.5.
    const auto fromAbove = world.Raycast({1, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(fromAbove.has_value());
    EXPECT_NEAR(fromAbove->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(fromAbove->normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(world.Raycast({1, -5, 1}, {0, 1, 0}).has_value()) << "the back side lets rays through";
    // The query lies beyond the quad's edge, so x stops at 5 and y drops to the plane.
    ExpectNear(floor.ClosestPoint({7, 3, 1}), {5, 0, 1});

    // A tetrahedron as a convex hull.
    auto tetra = std::make_shared<CollisionMesh>();
    tetra->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    tetra->indices = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
    auto& hull = Place("Tetra", {20, 0, 0}).AddComponent<MeshCollider>();
    hull.SetSharedMesh(tetra);
    hull.SetConvex(true);
    ExpectNear(hull.ClosestPoint({18, 0.25f, 0.25f}), {20, 0.25f, 0.25f});
    // The local point (0.1, 0.1, 0.1) lies within the hull, which is solid, so it comes back
    // unchanged.
    ExpectNear(hull.ClosestPoint({20.1f, 0.1f, 0.1f}), {20.1f, 0.1f, 0.1f});
    // The ray starts 3 in front of the face at z = 0 and enters it at local (0.25, 0.25).
    EXPECT_NEAR(world.Raycast({20.25f, 0.25f, -3}, {0, 0, 1})->distance, 3.0f, 0.05f);
}
