/*
 * Checks that a statue stands as passable pieces until the hero, or a loose piece of another
 * statue, breaks it. MakeStatue assembles the pieces and the trigger with all fields set before
 * the statue wakes and gathers its colliders and bodies. Broken reads the result from those bodies
 * and the trigger, and the tests set it off by flying balls in, by toggling it or by a direct
 * trigger call.
 */
#include "Game/LevelObjects/Statue.h"
#include "Tests/Game/LevelObjects/PropsTestScene.h"

#include <gtest/gtest.h>

using namespace Tarnwick;
using PropsTest::PropsScene;

namespace {
// A statue of two stacked blocks standing in its trigger at z; its pieces are tagged `pieceTag`.
Statue& MakeStatue(PropsScene& props, const std::string& name, float z, const std::string& pieceTag,
                   bool breakableBreakable) {
    // Built as a template builds it: every field is set before the statue wakes up.
    const Engine::Scene::ConstructionScope building(props.scene());
    Engine::GameObject& object = props.scene().CreateGameObject(name);
    object.transform().SetPosition({0.0f, 0.0f, z});
    Engine::GameObject& root = props.scene().CreateGameObject("Pieces", &object.transform());
    for (int block = 0; block < 2; ++block) {
        Engine::GameObject& piece = props.scene().CreateGameObject("Block", &root.transform());
        piece.SetTag(pieceTag);
        // The unit blocks are centred at heights 1 and 2.1, which leaves a gap of 0.1 so that they
        // do not touch once they turn solid.
        piece.transform().SetLocalPosition({0.0f, 1.0f + 1.1f * static_cast<float>(block), 0.0f});
        auto& body = piece.AddComponent<Engine::Rigidbody>();
        body.SetMass(20.0f);
        body.SetUseGravity(false);
        piece.AddComponent<Engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    }
    auto& statue = object.AddComponent<Statue>();
    statue.Root = root.transform();
    statue.MainTrigger = props.TriggerBox(object, {3.0f, 6.0f, 3.0f});
    statue.isBreakableBreakable = breakableBreakable;
    return statue;
}

bool Broken(const Statue& statue) {
    for (const auto& body : statue.rigidbodies) {
        // One kinematic piece is enough to count as standing, and the trigger must be off as well,
        // so a half-finished break is not taken for a whole one.
        if (body->isKinematic()) {
            return false;
        }
    }
    return !statue.MainTrigger->enabled();
}
} // namespace

TEST(Statue, StandsStillAndLetsThingsThroughUntilTouched) {
    PropsScene props;
    Statue& statue = MakeStatue(props, "Statue", 10.0f, "Untagged", false);
    ASSERT_EQ(statue.colliders.size(), 2u);
    ASSERT_EQ(statue.rigidbodies.size(), 2u);
    for (const auto& collider : statue.colliders) {
        EXPECT_TRUE(collider->isTrigger());
    }
    props.Ball("Rock", {0.0f, 1.0f, 6.0f}, {0.0f, 0.0f, 10.0f}, "Untagged");
    // 60 steps of 0.2 carry the rock from z 6 to 18, right through the trigger that spans 8.5 to
    // 11.5.
    props.Step(60);
    EXPECT_FALSE(Broken(statue)) << "a rock passes through without breaking it";
}

TEST(Statue, TheHeroBreaksItAndItsPiecesFlyForward) {
    PropsScene props;
    Statue& statue = MakeStatue(props, "Statue", 10.0f, "Untagged", false);
    props.Ball("Hero", {0.0f, 1.0f, 6.0f}, {0.0f, 0.0f, 10.0f});
    props.Step(20);
    ASSERT_TRUE(Broken(statue));
    for (const auto& collider : statue.colliders) {
        EXPECT_FALSE(collider->isTrigger());
    }
    for (const auto& body : statue.rigidbodies) {
        // Taken as an impulse, 500 on 20 kg gives 25 units per second. As a force over one 0.02 s
        // step it would give 0.5, so the bound of 5 tells the two apart.
        EXPECT_GT(body->velocity().z, 5.0f) << "500 along +z on 20 kg";
    }
}

TEST(Statue, BreakablePiecesBreakTheNextStatueButNeverTheirOwn) {
    PropsScene props;
    Statue& first = MakeStatue(props, "First", 10.0f, "Breakable", true);
    Statue& chained = MakeStatue(props, "Chained", 16.0f, "Untagged", true);
    Statue& plain = MakeStatue(props, "Plain", 10.0f, "Untagged", false);
    // MakeStatue put it at the same place as the first statue, so it has to move before any step
    // runs.
    plain.transform().SetPosition({8.0f, 0.0f, 16.0f}); // off to the side, out of the pieces' way
    props.Step(10);
    EXPECT_FALSE(Broken(first)) << "its own pieces stand inside its trigger";
    first.ToggleBreakable();
    props.Step(30);
    EXPECT_TRUE(Broken(chained));
    EXPECT_FALSE(Broken(plain));
    // A statue that does not take part in chains ignores pieces even when they reach it.
    Statue& deaf = MakeStatue(props, "Deaf", 40.0f, "Untagged", false);
    // The piece carries the tag that breaks the chained statue; only the flag given to MakeStatue
    // differs here.
    deaf.OnTriggerEnter(*first.colliders[0]);
    EXPECT_FALSE(Broken(deaf));
}
