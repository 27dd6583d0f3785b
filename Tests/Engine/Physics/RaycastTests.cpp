/*
 * Casts rays into a row of colliders and checks which one is hit, at what distance and under which
 * layer mask and trigger setting. SetUp builds the row before each test, and Cast shoots along it
 * from the origin, so an expected distance is the z of a collider's near face. The later tests
 * move colliders directly or through their parents and cast again with no simulation step between,
 * so a cast has to find the current placement itself.
 */
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/Physics.h"
#include "PhysicsFixture.h"

#include <functional>
#include <vector>

using namespace Engine;

// Along +z from the origin: a Player box at z=2, a trigger at z=3, a HookPoint ball at z=4, a wall at z=6.
class RaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The near faces lie at z = 1.5, 2.5, 3.5 and 5.5, half a unit before each centre; these
        // are the distances the tests expect.
        player = &StaticBox("Hero", {0, 0, 2}, {1, 1, 1}, Layers::Player);
        trigger = &StaticBox("Water", {0, 0, 3}, {1, 1, 1});
        trigger->SetIsTrigger(true);
        auto& hookPoint = Place("HookPoint", {0, 0, 4}, Layers::HookPoint).AddComponent<SphereCollider>();
        hookPoint.SetRadius(0.5f);
        wall = &StaticBox("Wall", {0, 0, 6}, {4, 4, 1});
    }

    std::optional<RaycastHit> Cast(float maxDistance, LayerMask mask,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, maxDistance, mask, triggers);
    }

    static constexpr float kEndless = std::numeric_limits<float>::infinity();
    // Leaves in every layer but the hero's and the hook point's, so of the row only the trigger
    // and the wall can be hit.
    const LayerMask aim = ~Layers::GetMask("Player", "HookPoint");
    BoxCollider* player = nullptr;
    BoxCollider* trigger = nullptr;
    BoxCollider* wall = nullptr;
};

TEST_F(RaycastTest, MaskPassesExcludedLayersTriggersCountUnlessIgnoredAndDistanceIsCapped) {
    struct Case {
        const char* what;
        float maxDistance;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        const char* hit; // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {"everything: the hero first", kEndless, Layers::Everything, QueryTriggerInteraction::UseGlobal,
         "Hero", 1.5f},
        {"aim mask: through the hero, onto the trigger", kEndless, aim, QueryTriggerInteraction::UseGlobal,
         "Water", 2.5f},
        {"aim mask, triggers ignored: the wall", kEndless, aim, QueryTriggerInteraction::Ignore, "Wall",
         5.5f},
        {"the wall lies beyond the maximum distance", 5.4f, aim, QueryTriggerInteraction::Ignore, nullptr,
         0.0f},
        {"the wall just within it", 5.6f, aim, QueryTriggerInteraction::Ignore, "Wall", 5.5f},
        {"only the hook point's layer", kEndless, Layers::GetMask("HookPoint"),
         QueryTriggerInteraction::Collide, "HookPoint", 3.5f},
        {"no layer at all", kEndless, Layers::Nothing, QueryTriggerInteraction::Collide, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = Cast(c.maxDistance, c.mask, c.triggers);
        // A null name marks a cast that must find nothing; the result is then empty and must not
        // be read further.
        if (c.hit == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit->rigidbody, nullptr);
    }

    // This setting counts only for UseGlobal, so the same cast now gives the wall, while an
    // explicit Collide still gives the trigger.
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(Cast(kEndless, aim)->collider, wall) << "the world's setting decides for UseGlobal";
    EXPECT_EQ(Cast(kEndless, aim, QueryTriggerInteraction::Collide)->collider, trigger);

    const auto all = world.RaycastAll({0, 0, 0}, {0, 0, 1}, kEndless, Layers::Everything,
                                      QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& hit : all) {
        names.push_back(hit.collider->gameObject().name());
    }
    // Order counts here: RaycastAll returns the hits from near to far.
    EXPECT_EQ(names, (std::vector<std::string>{"Hero", "Water", "HookPoint", "Wall"}));
}

TEST_F(RaycastTest, MovedStaticsAndBodyPartsOnOtherLayersAreSeen) {
    wall->transform().SetPosition({0, 0, 9});
    EXPECT_NEAR(Cast(kEndless, aim, QueryTriggerInteraction::Ignore)->distance, 8.5f, 1e-3f)
        << "a static collider follows its transform";

    // A body whose front part is on the Player layer: the ray passes that part and meets the back one.
    GameObject& bodyObject = Place("Crate", {5, 0, 3});
    bodyObject.AddComponent<BoxCollider>();
    auto& body = bodyObject.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    GameObject& shield = scene.CreateGameObject("Shield", &bodyObject.transform());
    shield.SetLayer(Layers::Player);
    // The shield's centre is at z = 3 - 1.5 = 1.5 and its near face at 1.0, while the crate's own
    // near face is at 2.5; both belong to the one body.
    shield.transform().SetLocalPosition({0, 0, -1.5f});
    shield.AddComponent<BoxCollider>();

    // The direction has length 2, yet the distance comes back as 2.5 world units, so the length of
    // the direction does not scale the result.
    const auto hit = Physics::Raycast(scene, {5, 0, 0}, {0, 0, 2}, kEndless, aim);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, bodyObject.GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    const auto shieldHit = Physics::Raycast(scene, {5, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(shieldHit.has_value());
    EXPECT_EQ(&shieldHit->transform(), &shield.transform());
    EXPECT_NEAR(shieldHit->distance, 1.0f, 1e-3f);
}

// The world skips static colliders whose placement has not changed since it last looked; every way
// a placement changes must still reach it, also several changes between two looks.
TEST_F(RaycastTest, StaticsFollowEveryChangeOfTheirHierarchyBetweenCasts) {
    GameObject& rig = Place("Rig", {0, 0, 0});
    GameObject& arm = scene.CreateGameObject("Arm", &rig.transform());
    wall->transform().SetParent(&arm.transform());
    struct Step {
        const char* change;
        std::function<void()> apply;
        float distance; // to the wall's near face
    };
    // Changes add up from row to row. Until the scaling, the expected distance is rig z + arm z +
    // wall z, less half the wall's thickness: after the rig moves to 2 and the arm to 1 it is 2 +
    // 1 + 6 - 0.5 = 8.5.
    const std::vector<Step> steps{
        {"none", [] {}, 5.5f},
        {"the grandparent moves",
         [&] {
             rig.transform().SetPosition({0, 0, 2});
         },
         7.5f},
        {"the parent moves",
         [&] {
             arm.transform().SetLocalPosition({0, 0, 1});
         },
         8.5f},
        {"the grandparent moves twice",
         [&] {
             rig.transform().SetPosition({0, 0, 0});
             rig.transform().SetPosition({0, 0, 3});
         },
         9.5f},
        {"the wall moves and its parent too",
         [&] {
             wall->transform().SetLocalPosition({0, 0, 7});
             arm.transform().SetLocalPosition({0, 0, 0});
         },
         9.5f},
        {"the parent grows",
         [&] {
             // The arm's scale doubles both the wall's offset and its thickness: the centre lies
             // at 3 + 0 + 7 * 2 = 17, and less a half thickness of 1 that gives 16.
             arm.transform().SetLocalScale({1, 1, 2});
         },
         16.0f},
        {"nothing since", [] {}, 16.0f},
    };
    for (const Step& step : steps) {
        step.apply();
        const auto hit = Cast(kEndless, aim, QueryTriggerInteraction::Ignore);
        ASSERT_TRUE(hit.has_value()) << step.change;
        EXPECT_NEAR(hit->distance, step.distance, 1e-3f) << step.change;
    }
}
