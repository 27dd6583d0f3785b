/*
 * Checks that a prop explodes once, for the hero only, and throws bodies within twenty units of
 * its centre. ExplodeScene builds the prop with a trigger box, a model to hide, a burst effect and
 * a sound. The tests either fly a ball into the trigger or call OnTriggerEnter directly, then read
 * the flag, the burst children and the bodies' velocities.
 */
#include "Engine/Audio/AudioClip.h"
#include "Game/LevelObjects/Explode.h"
#include "Tests/Game/LevelObjects/PropsTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Tarnwick;
using PropsTest::PropsScene;

namespace {
struct ExplodeScene {
    ExplodeScene() {
        Engine::GameObject& prop = props.scene().CreateGameObject("Barrel");
        prop.transform().SetPosition({0.0f, 1.0f, 10.0f});
        props.TriggerBox(prop, {3.0f, 3.0f, 3.0f});
        explode = &prop.AddComponent<Explode>();
        Engine::GameObject& model = props.scene().CreateGameObject("Model", &prop.transform());
        explode->ExplodeObject = model;
        explode->ExplodeEffect = props.Load("Burst");
        explode->ExplodeForce = 30.0f;
        explode->AudioSource = &prop.AddComponent<Engine::AudioSource>();
        // 4410 mono samples at 22050 Hz are 0.2 s of silence, long enough to be still playing when
        // the test looks a few frames after the contact.
        explode->Clips = {
            Engine::AudioClip::FromSamples("Bang", std::vector<std::int16_t>(4410, 0), 1, 22050)};
    }
    Engine::Transform* Burst() const {
        for (Engine::Transform* child : explode->transform().children()) {
            if (child->gameObject().name() == "Burst") {
                return child;
            }
        }
        return nullptr;
    }
    // Burst returns the first match only; counting them shows whether a second explosion added
    // another.
    int Bursts() const {
        int count = 0;
        for (const Engine::Transform* child : explode->transform().children()) {
            count += child->gameObject().name() == "Burst" ? 1 : 0;
        }
        return count;
    }
    PropsScene props;
    Explode* explode = nullptr;
};
} // namespace

TEST(Explode, TheHeroSetsItOffOnceAndIsThrownFromBelowTheCentre) {
    ExplodeScene scene;
    // The trigger starts at z 8.5 and the ball's front at 4.5. At 0.4 per step it arrives after
    // about 10 of the 15 steps.
    Engine::Rigidbody& hero = scene.props.Ball("Hero", {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, 20.0f});
    scene.props.Step(15);
    ASSERT_TRUE(scene.explode->isExploded);
    EXPECT_FALSE(scene.explode->ExplodeObject->activeSelf());
    EXPECT_EQ(scene.Bursts(), 1);
    Engine::Transform* burst = scene.Burst();
    ASSERT_NE(burst, nullptr);
    // The burst sits 0.3 below the prop's own height of 1. The hero flies at height 1, above that
    // centre, so the push has an upward part.
    EXPECT_LT(glm::distance(burst->position(), glm::vec3(0.0f, 0.7f, 10.0f)), 1e-5f);
    EXPECT_TRUE(scene.explode->AudioSource->isPlaying());
    EXPECT_GT(hero.velocity().y, 1.0f) << "thrown upwards";

    // Out and back in: a burst prop stays burst.
    const glm::vec3 after = hero.velocity();
    hero.SetVelocity({0.0f, 0.0f, -20.0f});
    hero.transform().SetPosition({0.0f, 1.0f, 4.0f});
    // Two steps outside let the trigger see the hero leave, so the return is a new entry. Setting
    // the velocity also clears its upward part, and any height speed found later could only come
    // from a second throw.
    scene.props.Step(2);
    hero.SetVelocity({0.0f, 0.0f, 20.0f});
    scene.props.Step(15);
    EXPECT_EQ(scene.Bursts(), 1);
    EXPECT_NEAR(hero.velocity().y, 0.0f, 1e-4f) << "no second throw (it had " << after.y << ")";
}

TEST(Explode, OnlyTheHeroSetsItOff) {
    ExplodeScene scene;
    scene.props.Ball("Rock", {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, 20.0f}, "Untagged");
    scene.props.Step(15);
    EXPECT_FALSE(scene.explode->isExploded);
    EXPECT_TRUE(scene.explode->ExplodeObject->activeSelf());
}

TEST(Explode, NothingBeyondTwentyUnitsIsThrown) {
    ExplodeScene scene;
    Engine::Rigidbody& near = scene.props.Ball("Near", {0.0f, 0.7f, 25.0f}, {}); // 15 from the centre
    Engine::Rigidbody& far = scene.props.Ball("Far", {0.0f, 0.7f, 30.5f}, {});   // 20.5
    // Both balls lie at the height of the blast centre, so their distances run along z alone. They
    // carry the default hero tag, which lets either collider set the prop off.
    scene.props.Step();
    scene.explode->OnTriggerEnter(*far.gameObject().GetComponent<Engine::Collider>());
    EXPECT_TRUE(scene.explode->isExploded);
    EXPECT_EQ(glm::length(far.velocity()), 0.0f);
    // Cleared by hand because an exploded prop ignores further entries.
    scene.explode->isExploded = false;
    scene.explode->OnTriggerEnter(*near.gameObject().GetComponent<Engine::Collider>());
    EXPECT_GT(near.velocity().z, 0.0f) << "pushed away from the centre";
}
