/*
 * Checks which contacts count as crashes or near misses, and which sounds, effects and pulses
 * follow. ContactScene adds a trigger zone, three obstacles and the effect prefabs to the hero
 * scene. Most tests call the collision and trigger handlers directly with chosen speeds, which
 * pins the thresholds exactly; a few let the physics produce the contacts to show that the wiring
 * works. Results are read from the hero's counters, the recorded sounds, haptics and log, and the
 * effect objects under their parents.
 */
#include "Engine/Assets/Resources.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/PlayerCollision.h"
#include "Game/PlayerProximity.h"
#include "Tests/Game/Hero/HeroTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Tarnwick;
using HeroTest::HeroOptions;
using HeroTest::HeroScene;

namespace {
// A hero with crash and near-miss effects, the proximity zone around its root, and scenery.
struct ContactScene {
    // The effect prefabs and the zone are in place before the first step here. The level itself
    // was already started by the HeroScene constructor.
    explicit ContactScene(HeroOptions options = {}) : hero(std::move(options)) {
        Engine::Resources& resources = Engine::Resources::Of(hero.scene());
        hero.player->CrashEffectPrefab = resources.Load<Engine::Template>("CrashEffect");
        hero.player->NearMissEffectPrefab = resources.Load<Engine::Template>("NearMissEffect");
        Engine::GameObject& zone = hero.scene().CreateGameObject("Proximity", &hero.player->transform());
        zone.SetLayer(Engine::Layers::Player);
        auto& trigger = zone.AddComponent<Engine::SphereCollider>();
        trigger.SetRadius(3.0f);
        trigger.SetIsTrigger(true);
        auto& body = zone.AddComponent<Engine::Rigidbody>();
        // The zone's body is kinematic, so forces and contacts do not move it; it has to be
        // carried along with the hero.
        body.SetIsKinematic(true);
        proximity = &zone.AddComponent<PlayerProximity>();
        proximity->Trigger = trigger;
        proximity->RootRB = hero.root;
        proximity->MyRb = body;
        // One unit thick and centred on z 30, so the near face is at z 29.5, the default contact
        // point in Strike.
        wallA =
            hero.AddWall("WallA", {0.0f, 0.0f, 30.0f}, {4.0f, 4.0f, 1.0f}).GetComponent<Engine::Collider>();
        wallB =
            hero.AddWall("WallB", {10.0f, 0.0f, 30.0f}, {4.0f, 4.0f, 1.0f}).GetComponent<Engine::Collider>();
        // Its near side is at x 1.5. That is within the zone's radius of 3 but clear of the root's
        // own collider of radius 0.4, so a hero flying along x 0 passes it without touching.
        pillar =
            hero.AddWall("Pillar", {2.0f, 0.0f, 40.0f}, {1.0f, 10.0f, 1.0f}).GetComponent<Engine::Collider>();
        hero.Step(); // first frames: the relays start reporting to the hero
        // The scene builder adds no relay to the hand; the game code does, so it is looked up only
        // after the step.
        handRelay = hero.handLeft->gameObject().GetComponent<PlayerCollision>();
    }

    // A report of the left hand striking `other` at `speed` relative to it.
    void Strike(Engine::Collider& other, float speed, glm::vec3 point = {0.0f, 0.0f, 29.5f},
                glm::vec3 normal = {0.0f, 0.0f, -1.0f}) {
        Engine::Collision collision;
        collision.collider = &other;
        // The direction has length 1 (0.36 + 0.64), so the relative speed equals the argument. It
        // is slanted on purpose for the threshold: at speed 10 the part along z is only 8, and the
        // strike must still count.
        collision.relativeVelocity = glm::vec3(0.0f, 0.6f, -0.8f) * speed;
        Engine::ContactPoint contact;
        contact.point = point;
        contact.normal = normal;
        contact.otherCollider = &other;
        collision.contacts.push_back(contact);
        handRelay->OnCollisionEnter(collision);
    }

    // Root speed `entering` as `other` enters the zone and `leaving` as it leaves.
    void PassBy(Engine::Collider& other, float entering, float leaving) {
        // The speed is set anew before each call because the handlers read the root's velocity at
        // that moment: one value decides entry, the other the exit. No frame is stepped in
        // between.
        hero.root->SetVelocity({0.0f, 0.0f, entering});
        proximity->OnTriggerEnter(other);
        hero.root->SetVelocity({0.0f, 0.0f, leaving});
        proximity->OnTriggerExit(other);
    }

    // Looks at direct children only, so the caller has to name the transform the effect is
    // expected under.
    std::vector<Engine::Transform*> Effects(const std::string& name, Engine::Transform& parent) {
        std::vector<Engine::Transform*> found;
        for (Engine::Transform* child : parent.children()) {
            if (child->gameObject().name() == name) {
                found.push_back(child);
            }
        }
        return found;
    }

    HeroScene hero;
    PlayerProximity* proximity = nullptr;
    PlayerCollision* handRelay = nullptr;
    Engine::Collider* wallA = nullptr;
    Engine::Collider* wallB = nullptr;
    Engine::Collider* pillar = nullptr;
};

// A crash may play any of the three clips, so the tests accept each of them.
bool IsCrashSound(const std::string& name) {
    return name == "Crash1" || name == "Crash2" || name == "Crash3";
}
} // namespace

// The root is left out, so contacts of the root body itself are not reported as crashes.
TEST(Crash, EveryBodyOfTheRigButTheRootGetsACrashRelay) {
    ContactScene scene;
    EXPECT_NE(scene.hero.handLeft->gameObject().GetComponent<PlayerCollision>(), nullptr);
    EXPECT_NE(scene.hero.handRight->gameObject().GetComponent<PlayerCollision>(), nullptr);
    EXPECT_EQ(scene.hero.root->gameObject().GetComponent<PlayerCollision>(), nullptr);
}

TEST(Crash, AStrikeOfTenOrMoreAgainstSceneryIsACrash) {
    ContactScene scene;
    Engine::Collider& ownHand = *scene.hero.handRight->gameObject().GetComponent<Engine::Collider>();
    // Far above the threshold, so this one can only be ignored because the collider belongs to the
    // hero.
    scene.Strike(ownHand, 50.0f);
    scene.Strike(*scene.wallA, 9.9f);
    EXPECT_EQ(scene.hero.player->CrashCount(), 0) << "the hero's own parts and brushes are no crash";
    scene.Strike(*scene.wallA, 10.0f, {0.0f, 1.0f, 29.5f}, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(scene.hero.player->CrashCount(), 1);
    ASSERT_EQ(scene.hero.sounds.size(), 1u);
    EXPECT_TRUE(IsCrashSound(scene.hero.sounds[0])) << scene.hero.sounds[0];
    const auto effects = scene.Effects("CrashEffect", scene.hero.level->transform());
    ASSERT_EQ(effects.size(), 1u);
    // The contact point (0, 1, 29.5) is moved 0.5 along the normal, towards the hero, which gives
    // z 29.
    EXPECT_LT(glm::distance(effects[0]->position(), glm::vec3(0.0f, 1.0f, 29.0f)), 1e-5f)
        << "half a unit out";
    EXPECT_LT(glm::distance(effects[0]->up(), glm::vec3(0.0f, 0.0f, -1.0f)), 1e-5f) << "up along the normal";
}

TEST(Crash, TheSameColliderStruckAgainCountsOnceUntilAnotherIsStruck) {
    ContactScene scene;
    // Only the last struck collider is remembered. The first wall counts, its repeat does not, the
    // second wall counts, and the first counts again since another came between: 3 in all.
    for (Engine::Collider* wall : {scene.wallA, scene.wallA, scene.wallB, scene.wallA}) {
        scene.Strike(*wall, 30.0f);
    }
    EXPECT_EQ(scene.hero.player->CrashCount(), 3);
    EXPECT_EQ(scene.Effects("CrashEffect", scene.hero.level->transform()).size(), 3u);
    EXPECT_EQ(scene.hero.sounds.size(), 3u);
    EXPECT_EQ(scene.hero.haptics, std::vector<std::string>(3, "strong"))
        << "a strong pulse per counted crash";
}

TEST(Crash, AHandFlyingIntoAWallCrashesThroughThePhysics) {
    ContactScene scene;
    scene.hero.handLeft->SetVelocity({0.0f, 0.0f, 40.0f});
    // The hand has 2.35 units to go to the wall's face, given its radius of 0.15. At speed 40 ten
    // steps cover more than twice that.
    scene.hero.handLeft->transform().SetPosition({0.0f, 0.0f, 27.0f});
    scene.hero.Step(10);
    EXPECT_EQ(scene.hero.player->CrashCount(), 1);
    EXPECT_EQ(scene.hero.player->lastCollided().get(), scene.wallA);
}

TEST(NearMiss, TheRootSpeedAsTheObjectLeavesPicksTheSound) {
    struct Case {
        float leaving;
        const char* sound; // none: no near miss
    };
    // The entry speed stays at 40, so only the exit speed varies. The pairs sit close above two
    // limits, at 65.5 and 35.5, while 25 still earns the lowest sound and 20 earns nothing.
    for (const Case& c : {Case{70.0f, "NearMiss2"}, Case{65.5f, "NearMiss2"}, Case{50.0f, "NearMiss1"},
                          Case{35.5f, "NearMiss1"}, Case{30.0f, "NearMiss0"}, Case{25.0f, "NearMiss0"},
                          Case{20.0f, nullptr}}) {
        ContactScene scene({.nearMiss = "On"});
        scene.PassBy(*scene.pillar, 40.0f, c.leaving);
        if (c.sound == nullptr) {
            EXPECT_TRUE(scene.hero.sounds.empty()) << c.leaving;
            // An exit that is too slow does not take the collider off the list, so a later, faster
            // exit can still count.
            EXPECT_EQ(scene.hero.player->proximityColliders().size(), 1u) << "stays in until a later exit";
            continue;
        }
        EXPECT_EQ(scene.hero.sounds, std::vector<std::string>{c.sound}) << c.leaving;
        EXPECT_EQ(scene.hero.player->NearMissCount(), 1);
        EXPECT_TRUE(scene.hero.player->proximityColliders().empty());
        const auto effects = scene.Effects("NearMissEffect", *scene.hero.player->NearMissTransform);
        ASSERT_EQ(effects.size(), 1u);
        // The effect belongs at the point of the zone nearest to the pillar's centre, raised by
        // 0.2.
        const glm::vec3 overlap =
            scene.proximity->Trigger->ClosestPoint(scene.pillar->transform().position());
        EXPECT_LT(glm::distance(effects[0]->position(), overlap + glm::vec3(0.0f, 0.2f, 0.0f)), 1e-4f);
    }
}

TEST(NearMiss, NeedsTheTestTheEntrySpeedAndNoStrike) {
    {
        ContactScene off({.nearMiss = "Off"});
        // Both speeds would be enough, so it is the setting alone that keeps the pillar off the
        // list.
        off.PassBy(*off.pillar, 60.0f, 60.0f);
        EXPECT_TRUE(off.hero.player->proximityColliders().empty());
        EXPECT_EQ(off.hero.player->NearMissCount(), 0);
    }
    {
        ContactScene slowEntry({.nearMiss = "On"});
        // The exit speed would do, but the entry at 20 is too slow, and an object that was not
        // listed on entry cannot score on exit.
        slowEntry.PassBy(*slowEntry.pillar, 20.0f, 40.0f);
        EXPECT_EQ(slowEntry.hero.player->NearMissCount(), 0) << "it never entered the list";
    }
    {
        ContactScene struck({.nearMiss = "On"});
        struck.hero.root->SetVelocity({0.0f, 0.0f, 40.0f});
        struck.proximity->OnTriggerEnter(*struck.pillar);
        // The strike comes between entry and exit, while the pillar is listed. The exit speed is
        // still 40, so without the strike this pass would count.
        struck.Strike(*struck.pillar, 40.0f);
        struck.proximity->OnTriggerExit(*struck.pillar);
        EXPECT_EQ(struck.hero.player->CrashCount(), 1);
        EXPECT_EQ(struck.hero.player->NearMissCount(), 0);
    }
    {
        ContactScene ownPart({.nearMiss = "On"});
        ownPart.PassBy(*ownPart.hero.handLeft->gameObject().GetComponent<Engine::Collider>(), 60.0f, 60.0f);
        EXPECT_EQ(ownPart.hero.player->NearMissCount(), 0) << "the hero's own parts are ignored";
    }
}

TEST(NearMiss, LogsTheNameAndPassingTheGoalShowsNoEffect) {
    ContactScene scene({.nearMiss = "On"});
    scene.PassBy(*scene.pillar, 40.0f, 40.0f);
    EXPECT_NE(std::find(scene.hero.log.begin(), scene.hero.log.end(), "Near Miss:Pillar"),
              scene.hero.log.end());
    // Built just like the pillar; what sets it apart is its name, place and size.
    Engine::Collider& goal =
        *scene.hero.AddWall("Goal", {0.0f, 0.0f, 60.0f}, {4.0f, 4.0f, 1.0f}).GetComponent<Engine::Collider>();
    scene.PassBy(goal, 40.0f, 40.0f);
    EXPECT_EQ(scene.hero.player->NearMissCount(), 2);
    EXPECT_EQ(scene.hero.Played("NearMiss1"), 2) << "the goal sounds";
    // The one effect left is the pillar's. The goal still adds to the count and plays its sound.
    EXPECT_EQ(scene.Effects("NearMissEffect", *scene.hero.player->NearMissTransform).size(), 1u)
        << "but shows nothing";
}

TEST(NearMiss, TheZoneRidesWithTheHeroPastAPillar) {
    ContactScene scene({.nearMiss = "On"});
    scene.hero.root->transform().SetPosition({0.0f, 0.0f, 34.0f}); // clear of the walls at z 30
    scene.hero.root->SetVelocity({0.0f, 0.0f, 40.0f});
    // Placed after the root because the hands are its children: moving the root later would carry
    // them along.
    scene.hero.handLeft->transform().SetPosition({-20.0f, 0.0f, 0.0f}); // the hands stay out of the way
    scene.hero.handRight->transform().SetPosition({-30.0f, 0.0f, 0.0f});
    // At 40 units a second this takes the root from z 34 well past the pillar at z 40, so the zone
    // both enters and leaves it.
    scene.hero.Step(30);
    EXPECT_EQ(scene.hero.player->NearMissCount(), 1);
    EXPECT_EQ(scene.hero.Played("NearMiss1"), 1);
    EXPECT_NE(std::find(scene.hero.log.begin(), scene.hero.log.end(), "Near Miss:Pillar"),
              scene.hero.log.end());
    EXPECT_EQ(scene.hero.player->CrashCount(), 0);
}

TEST(Catch, AfterTheClearTheRigComesToRestShortOfTheWallAndCrashesNoMore) {
    // The run without the clear is the control: it proves that this flight reaches the wall, so
    // the absence of crashes after the clear means something.
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "still playing");
        ContactScene scene;
        // The whole rig flies at the wall 30 units ahead: half a second away at this speed.
        for (Engine::Rigidbody* body : {scene.hero.root, scene.hero.handLeft, scene.hero.handRight}) {
            body->SetVelocity({0.0f, 3.0f, 60.0f});
        }
        if (cleared) {
            scene.hero.level->ForceClear();
        }
        // Three times the flight time to the wall, so a rig that was not stopped would have hit
        // it.
        scene.hero.Step(96); // 1.5 s
        if (!cleared) {
            EXPECT_GT(scene.hero.player->CrashCount(), 0) << "the flight does reach the wall";
            continue;
        }
        EXPECT_TRUE(scene.hero.player->Caught());
        EXPECT_EQ(scene.hero.player->CrashCount(), 0);
        EXPECT_TRUE(scene.Effects("CrashEffect", scene.hero.level->transform()).empty());
        for (Engine::Rigidbody* body : {scene.hero.root, scene.hero.handLeft, scene.hero.handRight}) {
            EXPECT_LT(glm::length(body->velocity()), 0.5f) << body->gameObject().name();
            // The wall's face is at z 29.5, so each body has to stop at least 1.5 units short of
            // it.
            EXPECT_LT(body->position().z, 28.0f) << body->gameObject().name();
        }
        // A strike that still arrives (the scenery moving into the hero) is no crash either.
        scene.Strike(*scene.wallA, 50.0f);
        EXPECT_EQ(scene.hero.player->CrashCount(), 0);
        EXPECT_TRUE(scene.hero.sounds.empty());
    }
}
