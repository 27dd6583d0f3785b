#include "Tests/Game/Hero/HeroTestScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Tarnwick;
using HeroTest::HeroOptions;
using HeroTest::HeroScene;

namespace {
constexpr glm::vec2 Centre{240.0f, 400.0f};
constexpr float Frame = 1.0f / 64.0f;

float DistanceToTarget(const Player::GrapplingHook& hook) {
    return glm::distance(hook.HookEnd->position(), hook.NextTarget->position());
}

bool Stowed(const Player::GrapplingHook& hook) {
    return !hook.Renderer->enabled() && !hook.RopeMesh->enabled() &&
           hook.HookEnd->parent() == hook.HookStart->parent();
}

// The hand's change of velocity over the next frame (one physics step at these settings).
glm::vec3 VelocityGainOverNextFrame(HeroScene& hero, Engine::Rigidbody& hand) {
    const glm::vec3 before = hand.velocity();
    hero.Step();
    return hand.velocity() - before;
}
} // namespace

TEST(HookCycle, HoldThrowsLandsOnTheTargetAtPullDelayAndClutchesOnce) {
    HeroScene hero;
    const Player::GrapplingHook& left = hero.player->Left;
    hero.Press(Centre);
    hero.Step();
    ASSERT_EQ(hero.player->CurrentHook, &hero.player->Left);
    ASSERT_TRUE(left.NextTarget);
    EXPECT_EQ(hero.sounds, std::vector<std::string>{"HookThrow"})
        << "the throw sounds on the press's first frame";
    EXPECT_FLOAT_EQ(hero.player->hookThrowTimer(), Frame) << "the first frame already counts";
    EXPECT_TRUE(left.Renderer->enabled());
    EXPECT_TRUE(left.RopeMesh->enabled());
    EXPECT_EQ(left.HookEnd->parent(), &hero.level->transform()) << "the flying end leaves the hand";

    // Eased from wherever it is each frame, the end closes in on the target quickly...
    hero.Step(4);
    EXPECT_GT(DistanceToTarget(left), 1.0f);
    hero.Step(15); // ...and lands on it with the frame that passes 0.3 s of throw (20 frames: 0.3125 s)
    EXPECT_LT(DistanceToTarget(left), 1e-4f);
    EXPECT_EQ(hero.Played("HookClutch"), 0) << "the pull starts at the next physics step";
    EXPECT_TRUE(hero.haptics.empty()) << "a throw is felt only once it catches";

    // The step of frame 21 is the first to see more than 0.3 s of throw: a tenth of the pull before
    // it, the full pull from it on, and the clutch sound exactly then.
    auto expectedGain = [&](Engine::Rigidbody& hand) {
        const glm::vec3 towards = hero.player->Left.NextTarget->position() - hand.position();
        return towards * hero.player->hookSpeed * Frame * Frame / hand.mass();
    };
    const glm::vec3 fullGain = expectedGain(*hero.handLeft);
    const glm::vec3 gain = VelocityGainOverNextFrame(hero, *hero.handLeft);
    EXPECT_NEAR(glm::length(gain - fullGain), 0.0f, 1e-3f * glm::length(fullGain));
    EXPECT_EQ(hero.Played("HookClutch"), 1);
    hero.Step(11); // 0.5 s held
    EXPECT_EQ(hero.Played("HookClutch"), 1) << "once per throw";
    EXPECT_EQ(hero.haptics, std::vector<std::string>{"weak"}) << "the catch pulses with the clutch, once";
    EXPECT_EQ(hero.Played("HookThrow"), 1);
    EXPECT_LT(DistanceToTarget(left), 1e-4f) << "the end holds the target";
}

TEST(HookCycle, ThePullIsATenthDuringTheThrow) {
    HeroScene hero;
    hero.Press(Centre);
    hero.Step(2); // the first step with the pointer down runs in frame 2
    const glm::vec3 towards = hero.player->Left.NextTarget->position() - hero.handLeft->position();
    const glm::vec3 tenth = towards * hero.player->hookSpeed * Frame * Frame / hero.handLeft->mass() / 10.0f;
    const glm::vec3 gain = VelocityGainOverNextFrame(hero, *hero.handLeft);
    EXPECT_NEAR(glm::length(gain - tenth), 0.0f, 1e-3f * glm::length(tenth));
    EXPECT_EQ(glm::length(hero.handRight->velocity()), 0.0f) << "only the throwing hand is pulled";
}

TEST(HookCycle, HoldReleaseRetractsWithinRetractDelayAndTheNextPressUsesTheOtherSide) {
    HeroScene hero;
    const Player::GrapplingHook& left = hero.player->Left;
    hero.Press(Centre);
    hero.Step(30);
    hero.Release();
    hero.Step(); // the first released frame: the end has not moved back yet
    EXPECT_EQ(hero.Played("HookRetract"), 1) << "in the first frame after the release";
    EXPECT_FLOAT_EQ(left.Rope->length(), 0.04f);
    EXPECT_FLOAT_EQ(hero.player->hookThrowTimer(), 0.0f);
    EXPECT_FALSE(hero.player->isLeftHook) << "the release switched sides";
    hero.Step(9); // retract time before this frame: 0.140625 s
    EXPECT_FALSE(Stowed(left));
    hero.Step(); // 0.15625 s: past the retract delay
    EXPECT_TRUE(Stowed(left));
    EXPECT_LT(glm::distance(left.HookEnd->position(), left.HookStart->position()), 1e-4f);
    EXPECT_FLOAT_EQ(left.Rope->length(), 0.0f);
    EXPECT_EQ(hero.Played("HookRetract"), 1);

    hero.Press(Centre);
    hero.Step();
    EXPECT_EQ(hero.player->CurrentHook, &hero.player->Right);
    EXPECT_TRUE(hero.player->Right.NextTarget);
    EXPECT_EQ(hero.Played("HookThrow"), 2);
}

TEST(HookCycle, ThrowingOneHookStowsTheOtherAtOnce) {
    HeroScene hero;
    hero.Press(Centre);
    hero.Step(30);
    hero.Release();
    hero.Step(); // released: the left hook is still out, retracting
    hero.Press(Centre);
    hero.Step();
    EXPECT_TRUE(Stowed(hero.player->Left));
    EXPECT_LT(glm::distance(hero.player->Left.HookEnd->position(), hero.player->Left.HookStart->position()),
              1e-4f);
    EXPECT_TRUE(hero.player->Right.Renderer->enabled());
}

TEST(HookCycle, EveryReleaseSwitchesSidesInBothSchemes) {
    for (const std::string scheme : {"AnywhereV2", "AnywhereHybrid", "SomethingElse"}) {
        for (const bool startLeft : {true, false}) {
            HeroScene hero({.controlScheme = scheme, .isLeftHook = startLeft});
            std::vector<bool> sides;
            for (int press = 0; press < 4; ++press) {
                hero.Press(Centre);
                hero.Step(3);
                sides.push_back(hero.player->CurrentHook == &hero.player->Left);
                hero.Release();
                hero.Step(3);
            }
            EXPECT_EQ(sides, (std::vector<bool>{startLeft, !startLeft, startLeft, !startLeft}))
                << scheme << (startLeft ? ", starting left" : ", starting right");
        }
    }
}

TEST(HookCycle, TapSchemeStartsWithTheRightHookAndNoTarget) {
    HeroScene hero({.controlScheme = "AnywhereHybrid"});
    EXPECT_EQ(hero.player->CurrentHook, &hero.player->Right);
    hero.Step(10);
    EXPECT_TRUE(Stowed(hero.player->Right)) << "no target yet: nothing flies";
    EXPECT_TRUE(hero.sounds.empty());
    HeroScene hold;
    EXPECT_EQ(hold.player->CurrentHook, nullptr) << "the hold scheme has no hook before the first press";
}

TEST(HookCycle, TapSchemeShortTapFliesAndPullsForOneSecondThenRetractsOnce) {
    HeroScene hero({.controlScheme = "AnywhereHybrid"});
    const Player::GrapplingHook& left = hero.player->Left;
    hero.Press(Centre);
    hero.Step(7); // a tap of 0.109 s
    hero.Release();
    hero.Step();
    EXPECT_FALSE(hero.player->isLeftHook) << "the release switches sides at once";
    hero.Step(12); // 20 frames after the press
    EXPECT_LT(DistanceToTarget(left), 1e-4f) << "the hook flew on to its target after the release";
    EXPECT_GT(glm::length(VelocityGainOverNextFrame(hero, *hero.handLeft)), 0.0f) << "and pulls";
    EXPECT_EQ(hero.Played("HookClutch"), 1);
    hero.Step(42); // 63 frames after the press: the tap timer is just under a second
    EXPECT_EQ(hero.Played("HookRetract"), 0);
    EXPECT_FALSE(Stowed(left));
    hero.Step(); // 64 frames: the second is up
    EXPECT_EQ(hero.Played("HookRetract"), 1);
    hero.Step(); // no pull any more from the step of the next frame on
    EXPECT_EQ(glm::length(VelocityGainOverNextFrame(hero, *hero.handLeft)), 0.0f);
    hero.Step(12);
    EXPECT_TRUE(Stowed(left));
    EXPECT_EQ(hero.Played("HookRetract"), 1) << "once per press";

    hero.Press(Centre);
    hero.Step();
    EXPECT_EQ(hero.player->CurrentHook, &hero.player->Right);
}

TEST(HookCycle, TapSchemeHoldingLongerPullsThroughoutAndRetractsAtTheRelease) {
    HeroScene hero({.controlScheme = "AnywhereHybrid"});
    hero.Press(Centre);
    hero.Step(192); // three seconds
    EXPECT_GT(glm::length(VelocityGainOverNextFrame(hero, *hero.handLeft)), 0.0f);
    EXPECT_EQ(hero.Played("HookRetract"), 0);
    hero.Release();
    hero.Step();
    EXPECT_EQ(hero.Played("HookRetract"), 1) << "the first released frame retracts";
    EXPECT_GT(hero.player->hookRetractTimer(), 0.0f);
}

TEST(HookCycle, TapSchemePressRetractsTheOtherHook) {
    HeroScene hero({.controlScheme = "AnywhereHybrid"});
    hero.Press(Centre);
    hero.Step(3);
    hero.Release();
    hero.Step(3); // the left hook still holds: the tap's second is not over
    ASSERT_FALSE(Stowed(hero.player->Left));
    hero.Press({300.0f, 500.0f});
    hero.Step();
    EXPECT_TRUE(Stowed(hero.player->Left));
    EXPECT_EQ(hero.player->CurrentHook, &hero.player->Right);
    EXPECT_FLOAT_EQ(hero.player->hookTapTimer(), Frame) << "a press restarts the tap timer";
}
