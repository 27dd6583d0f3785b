/*
 * Checks how the hero reacts to drag and speed under different option values. The steering and jet
 * tests press, drag and compare the velocity gain of one physics step with force x step / mass.
 * The trail and speed-line tests read the effects directly, and where speed matters they set the
 * root's velocity by hand and run a frame first. Options go in through the HeroScene constructor,
 * so a new value needs a new scene.
 */
#include "Tests/Game/Hero/HeroTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Tarnwick;
using HeroTest::HeroOptions;
using HeroTest::HeroScene;

namespace {
// Equals both the default frame and the default physics step of HeroOptions; a test that changes
// either option cannot use it.
constexpr float Frame = 1.0f / 64.0f;
constexpr glm::vec2 Centre{240.0f, 400.0f};
constexpr float ShorterSide = 480.0f;

struct Gains {
    glm::vec3 root;
    glm::vec3 freeHand;
};

// Presses at the centre, drags by `drag` (in shorter-side units) and measures one step's velocity
// gains of the root and of the right (free) hand.
Gains GainsAfterDrag(HeroScene& hero, glm::vec2 drag) {
    hero.Press(Centre);
    hero.Step();
    hero.Move(Centre + drag * ShorterSide);
    hero.Step();
    // Baselines are taken after the frame that carries the move, so subtracting them removes
    // whatever speed the press and the drag had already given.
    const glm::vec3 root = hero.root->velocity();
    const glm::vec3 hand = hero.handRight->velocity();
    hero.Step();
    return {hero.root->velocity() - root, hero.handRight->velocity() - hand};
}

// The velocity change a mass-dependent force gives over one step.
glm::vec3 GainOf(glm::vec3 force, const Engine::Rigidbody& body) {
    // The callers' forces already hold one factor of Frame, so the step enters twice: 0.1 / 64 x
    // 150000 = 234.375, and the gain is 234.375 / 64, about 3.66, divided by the mass.
    return force * Frame / body.mass();
}
} // namespace

TEST(MotionEffects, SidewaysSteeringPushesTheRootByTheHorizontalDrag) {
    HeroScene hero({.horizontalMove = "On"});
    const Gains gains = GainsAfterDrag(hero, {0.1f, 0.05f});
    // 0.1 x dt x 150000 along +x; the vertical drag does nothing.
    const glm::vec3 expected = GainOf({0.1f * Frame * 150000.0f, 0.0f, 0.0f}, *hero.root);
    EXPECT_NEAR(glm::distance(gains.root, expected), 0.0f, 1e-3f * glm::length(expected));
    for (const std::string off : {"Off", "on", ""}) {
        HeroScene plain({.horizontalMove = off});
        // An exact zero needs the root free of gravity and of tugs from the hands during this
        // step. The value "on" shows that the option is matched with its case.
        EXPECT_EQ(glm::length(GainsAfterDrag(plain, {0.1f, 0.0f}).root), 0.0f) << '"' << off << '"';
    }
}

TEST(MotionEffects, JetOnTheFreeHandBeyondTheDeadZone) {
    HeroScene hero({.horizontalMove = "WithRocket"});
    const Player::GrapplingHook& freeHand = hero.player->Right; // the left one throws first
    const Gains inside = GainsAfterDrag(hero, {0.06f, 0.05f});  // length 0.078
    EXPECT_EQ(glm::length(inside.root), 0.0f);
    EXPECT_FALSE(freeHand.PropelEffect->activeSelf());
    EXPECT_FALSE(freeHand.LoopAudioSource->isPlaying());
    // The release flips isLeftHook during these frames, so the reset below has to follow them;
    // otherwise the right hand would throw and freeHand would be the holding one.
    hero.Release();
    hero.Step(2);
    hero.player->isLeftHook = true; // throw with the left hand again

    const Gains beyond = GainsAfterDrag(hero, {0.06f, 0.06f}); // length 0.085
    // Each axis gets 0.06 / 64 x 175000 = 164.0625, and the free hand takes a quarter of that the
    // other way, about -41.
    const glm::vec2 f = glm::vec2(0.06f) * Frame * 175000.0f;
    const glm::vec3 rootGain = GainOf({f.x, f.y, 0.0f}, *hero.root);
    const glm::vec3 handGain = GainOf({-0.25f * f.x, -0.25f * f.y, 0.0f}, *hero.handRight);
    EXPECT_NEAR(glm::distance(beyond.root, rootGain), 0.0f, 2e-3f * glm::length(rootGain));
    EXPECT_NEAR(glm::distance(beyond.freeHand, handGain), 0.0f, 2e-3f * glm::length(handGain));
    EXPECT_TRUE(freeHand.PropelEffect->activeSelf());
    EXPECT_FALSE(hero.player->Left.PropelEffect->activeSelf()) << "the holding hand has no jet";
    ASSERT_TRUE(freeHand.LoopAudioSource->isPlaying());
    EXPECT_EQ(freeHand.LoopAudioSource->clip(), hero.player->JetPropelClip);

    hero.Release();
    hero.Step();
    EXPECT_FALSE(freeHand.PropelEffect->activeSelf()) << "a release turns both jets off";
    EXPECT_FALSE(freeHand.LoopAudioSource->isPlaying());
}

TEST(MotionEffects, TrailsAndSpeedLinesFollowTheirTests) {
    struct Case {
        std::string effect;
        bool simple;
        bool bold;
    };
    for (const Case& c :
         {Case{"TrailsOff", false, false}, Case{"TrailsOn", true, false}, Case{"TrailsBold", false, true},
          Case{"TrailsBoldAdaptive", false, true}, Case{"trailson", false, false}}) {
        HeroScene hero({.effect = c.effect});
        for (int hand = 0; hand < 2; ++hand) {
            EXPECT_EQ(hero.trailsSimple[hand]->gameObject().activeSelf(), c.simple) << c.effect;
            EXPECT_EQ(hero.trailsBold[hand]->gameObject().activeSelf(), c.bold) << c.effect;
        }
    }
    for (const auto& [value, active] : std::vector<std::pair<std::string, bool>>{
             {"Off", false}, {"ParticleFew", true}, {"ParticleOn", true}, {"Particle", false}}) {
        HeroScene hero({.speedEffect = value});
        EXPECT_EQ(hero.speedEffect->gameObject().activeSelf(), active) << value;
    }
}

TEST(MotionEffects, AdaptiveBoldTrailsFadeInWithSpeed) {
    HeroScene hero({.effect = "TrailsBoldAdaptive"});
    for (const auto& [velocity, alpha] :
         std::vector<std::pair<glm::vec3, float>>{{{0.0f, 0.0f, 0.0f}, 0.1f},
                                                  {{0.0f, 0.0f, 137.5f}, 0.55f},
                                                  {{0.0f, -137.5f, 0.0f}, 0.55f},
                                                  {{250.0f, 0.0f, 0.0f}, 1.0f},
                                                  {{0.0f, 0.0f, 400.0f}, 1.0f}}) {
        // All speeds run in one scene, so each frame must replace the alpha of the one before.
        // 0.55 is halfway between 0.1 and 1.0; the equal results along z and -y show that speed
        // counts, not direction, and 400 shows the cap.
        hero.root->SetVelocity(velocity);
        hero.Step();
        for (auto* trail : hero.trailsBold) {
            const Engine::Color c = trail->material().color();
            EXPECT_NEAR(c.a, alpha, 1e-5f) << "speed " << glm::length(velocity);
            // Every bold trail takes the first one's colour.
            EXPECT_EQ(glm::vec3(c), glm::vec3(1.0f, 0.5f, 0.25f));
        }
    }
}

TEST(MotionEffects, SpeedLinesFollowTheForwardSpeedOnly) {
    struct Case {
        std::string value;
        glm::vec3 velocity;
        float rate;
        float multiplier;
    };
    for (const Case& c : {Case{"ParticleFew", {0.0f, 0.0f, 35.0f}, 0.0f, 1.0f},
                          Case{"ParticleFew", {0.0f, 0.0f, 67.5f}, 125.0f, 1.5f},
                          Case{"ParticleFew", {0.0f, 0.0f, 100.0f}, 250.0f, 2.0f},
                          Case{"ParticleFew", {0.0f, 0.0f, 180.0f}, 250.0f, 2.0f},
                          Case{"ParticleOn", {0.0f, 0.0f, 67.5f}, 250.0f, 1.5f},
                          Case{"ParticleFew", {150.0f, 0.0f, -100.0f}, 0.0f, 1.0f}}) {
        // The ramp runs from 35 to 100: 67.5 is (67.5 - 35) / 65 = 0.5 of the way, giving half of
        // 250 and a multiplier of 1 + 0.5. The last case has a total speed of about 180, which
        // would give full lines if sideways motion counted.
        HeroScene hero({.speedEffect = c.value});
        hero.root->SetVelocity(c.velocity);
        hero.Step();
        EXPECT_NEAR(hero.speedEffect->emissionRateOverTime(), c.rate, 1e-3f)
            << c.value << " " << c.velocity.z;
        EXPECT_NEAR(hero.speedEffect->startSpeedMultiplier(), c.multiplier, 1e-5f);
    }
}
