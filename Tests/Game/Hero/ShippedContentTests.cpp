// The shipped hero, hook point, goal and levels are wired the way the hero's code relies on.
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Game/AppearingGoal.h"
#include "Game/Goal.h"
#include "Game/HookPoint.h"
#include "Game/Level.h"
#include "Game/LevelObjects/Explode.h"
#include "Game/LevelObjects/Statue.h"
#include "Game/LevelObjects/WaterPlane.h"
#include "Game/LevelObjects/Windmill.h"
#include "Game/LevelTable.h"
#include "Game/Player.h"
#include "Game/PlayerProximity.h"
#include "Game/RegisterGameComponents.h"

#include <gtest/gtest.h>
#include <set>

using namespace Tarnwick;

namespace {
// Gives each test a scene of its own with the game's component types registered. Registration runs
// in the constructor body, when runtime already exists, and so comes before the first template is
// loaded.
struct ShippedContent {
    ShippedContent() { RegisterGameComponents(resources()); }
    Engine::Resources& resources() { return Engine::Resources::Of(runtime.scene()); }
    Engine::GameObject& Instantiate(const std::string& path) {
        const auto asset = resources().Load<Engine::Template>(path);
        if (asset == nullptr) {
            // The exception ends the test with the path in its message, where a null asset would
            // be dereferenced below.
            throw std::runtime_error("no template " + path);
        }
        return runtime.scene().Instantiate(*asset);
    }
    Engine::TestRuntime runtime;
};

void ExpectComplete(const Player::GrapplingHook& hook, const char* side) {
    SCOPED_TRACE(side);
    EXPECT_TRUE(hook.Rope && hook.PullRb && hook.Renderer && hook.RopeMesh && hook.HookStart &&
                hook.HookEnd && hook.AudioSource && hook.LoopAudioSource && hook.PropelEffect);
    EXPECT_FALSE(hook.NextTarget) << "targets come from aiming";
    EXPECT_NE(hook.AudioSource.get(), hook.LoopAudioSource.get()) << "one-shots and the jet loop apart";
    EXPECT_TRUE(hook.LoopAudioSource->loop());
    // The rope must end at the very transform that flies to the target; tied to another one, it
    // would not follow the throw.
    EXPECT_EQ(hook.Rope->endPoint(), hook.HookEnd.get());
    EXPECT_EQ(hook.HookEnd->parent(), hook.HookStart->parent()) << "the end rests in the hand";
}
} // namespace

TEST(ShippedContent, TheHeroRigIsCompleteAndItsCollidersAreThePlayers) {
    ShippedContent content;
    Engine::GameObject& hero = content.Instantiate("Prefabs/Hero");
    const Player& player = *hero.GetComponent<Player>();
    ExpectComplete(player.Left, "left");
    ExpectComplete(player.Right, "right");
    EXPECT_NE(player.Left.PullRb.get(), player.Right.PullRb.get());
    ASSERT_TRUE(player.RootBone);
    const Engine::Rigidbody* root = player.RootBone->gameObject().GetComponent<Engine::Rigidbody>();
    ASSERT_NE(root, nullptr);
    for (const auto* hand : {player.Left.PullRb.get(), player.Right.PullRb.get()}) {
        EXPECT_TRUE(hand->transform().IsChildOf(*player.RootBone)) << "a crash relay goes on every rig body";
    }
    // Covers only what hangs under RootBone. In the targeting tests the aim goes through colliders
    // on the Player layer, so a body part left on another layer could stop the hero's own aim.
    for (const auto* collider : player.RootBone->gameObject().GetComponentsInChildren<Engine::Collider>()) {
        EXPECT_EQ(collider->gameObject().tag(), "Player") << collider->gameObject().name();
        EXPECT_EQ(collider->gameObject().layer(), Engine::Layers::Player) << collider->gameObject().name();
    }
    EXPECT_EQ(player.CrashClips.size(), 3u);
    EXPECT_GE(player.NearMissClips.size(), 3u);
    EXPECT_TRUE(player.HookThrowClip && player.HookClutchClip && player.HookRetractClip &&
                player.JetPropelClip);
    EXPECT_TRUE(player.CrashEffectPrefab && player.NearMissEffectPrefab && player.CrashAudioSource &&
                player.NearMissAudioSource && player.NearMissTransform);
    EXPECT_EQ(player.TrailsSimple.size(), 2u);
    EXPECT_EQ(player.TrailsBold.size(), 2u);

    const auto* zone = hero.GetComponentInChildren<PlayerProximity>();
    ASSERT_NE(zone, nullptr);
    // A trigger reports overlaps without pushing, and a kinematic body is not moved by forces or
    // contacts, so the zone can go along with the hero without disturbing the rig.
    EXPECT_TRUE(zone->Trigger->isTrigger());
    EXPECT_TRUE(zone->MyRb->isKinematic());
    EXPECT_EQ(zone->RootRB.get(), root);
    EXPECT_EQ(zone->gameObject().layer(), Engine::Layers::Player) << "aiming passes through the zone";
    // The loop above wants the Player tag on each collider under RootBone, so a collider on the
    // zone's object, with its other tag, has to hang elsewhere in the hero.
    EXPECT_NE(zone->gameObject().tag(), "Player") << "the zone alone must not clear the goal";
}

TEST(ShippedContent, HookPointAndGoalTemplates) {
    ShippedContent content;
    Engine::GameObject& point = content.Instantiate("Prefabs/HookPoint");
    const auto* hookPoint = point.GetComponent<HookPoint>();
    ASSERT_NE(hookPoint, nullptr);
    EXPECT_TRUE(hookPoint->HookIndicator && hookPoint->Renderer);
    EXPECT_EQ(point.layer(), Engine::Layers::HookPoint);
    EXPECT_TRUE(point.GetComponentsInChildren<Engine::Collider>().empty())
        << "nothing to crash into in mid-air";

    Engine::GameObject& goal = content.Instantiate("Prefabs/Goal");
    // Read from the instance, so instantiating must keep the template's name and add no suffix.
    EXPECT_EQ(goal.name(), "Goal") << "a near miss through the goal is told by this name";
    ASSERT_NE(goal.GetComponent<Goal>(), nullptr);
    const auto* fade = goal.GetComponent<AppearingGoal>();
    ASSERT_NE(fade, nullptr);
    // It has to be the instance's own transform; a reference still pointing into the template
    // would not follow this goal.
    EXPECT_EQ(fade->GoalZ.get(), &goal.transform());
    EXPECT_TRUE(goal.GetComponent<Engine::Collider>()->isTrigger());
    // Alpha shows only on a transparent material; an opaque one would draw the goal solid at every
    // value.
    EXPECT_TRUE(goal.GetComponent<Engine::MeshRenderer>()->sharedMaterial().transparent());
}

TEST(ShippedContent, EveryPropKindIsInALevelAndTheSnowTableHasSnowLevels) {
    ShippedContent content;
    // A set, because tables may share levels: each level is then built and counted once.
    std::set<std::string> levels;
    for (const char* table : {"Default", "WithSnow", "2", "GW"}) {
        for (const std::string& name :
             LevelTable::Load(content.resources(), std::string(table))->LevelNames()) {
            levels.insert(name);
        }
    }
    EXPECT_GE(levels.size(), 8u);
    int explodes = 0, chains = 0, waters = 0, windmills = 0;
    for (const std::string& name : levels) {
        Engine::GameObject& level = content.Instantiate(name);
        explodes += static_cast<int>(level.GetComponentsInChildren<Explode>().size());
        waters += static_cast<int>(level.GetComponentsInChildren<WaterPlane>().size());
        windmills += static_cast<int>(level.GetComponentsInChildren<Windmill>().size());
        // A chain: a statue whose pieces can break a neighbour that takes part in chains.
        const auto statues = level.GetComponentsInChildren<Statue>();
        // Both flags gather over the whole level and may be set by different statues; the count of
        // two below rules out a lone statue that meets both.
        bool breaksOthers = false, breaksFromOthers = false;
        for (const Statue* statue : statues) {
            breaksFromOthers |= statue->isBreakableBreakable;
            for (const auto& piece : statue->colliders) {
                breaksOthers |= piece->gameObject().CompareTag("Breakable");
            }
        }
        chains += breaksOthers && breaksFromOthers && statues.size() >= 2 ? 1 : 0;
        EXPECT_NE(level.transform().Find("HookPoints"), nullptr) << name;
        EXPECT_NE(level.GetComponentInChildren<Player>(), nullptr) << name;
        // Removed at once, after its props are counted, so that only one level exists at a time
        // and the next is built in a scene without its bodies.
        content.runtime.scene().DestroyImmediate(level);
    }
    EXPECT_GT(explodes, 0);
    EXPECT_GT(chains, 0);
    EXPECT_GT(waters, 0);
    EXPECT_GT(windmills, 0);
    int snow = 0;
    for (const std::string& name :
         LevelTable::Load(content.resources(), std::string("WithSnow"))->LevelNames()) {
        // The same string is the path given to Instantiate above, so these levels lie at paths
        // that begin with "Snow". Here the names do not pass through the set, so a level listed
        // twice counts twice.
        snow += name.starts_with("Snow") ? 1 : 0;
    }
    EXPECT_GE(snow, 2);
}
