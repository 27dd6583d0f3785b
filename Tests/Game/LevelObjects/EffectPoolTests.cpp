/*
 * Compares pooled particle effects with freshly instantiated ones and checks how the pool reuses
 * and grows its copies. TwoBursts runs the same two spawns from the same random seed through
 * whichever spawn function it is given, so a fresh run and a pooled run can be compared number by
 * number. A copy returns to the pool by itself once its effect is over, so the tests only have to
 * step the scene between spawns.
 */
#include "Engine/Render/Components/ParticleSystem.h"
#include "Game/EffectPool.h"
#include "Tests/Game/LevelObjects/PropsTestScene.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Tarnwick;
using PropsTest::PropsScene;

namespace {
const glm::quat kUpright(1.0f, 0.0f, 0.0f, 0.0f);

// Where the particles of an effect are and how they move, after the frame that burst them.
std::vector<glm::vec3> Particles(const Engine::GameObject& effect) {
    // Position and velocity are laid out in turn, two vectors per particle. The effect must have a
    // particle system on itself or below it, as the result of the search is used unchecked.
    std::vector<glm::vec3> state;
    for (const auto& particle : effect.GetComponentInChildren<Engine::ParticleSystem>()->particles()) {
        state.push_back(particle.position);
        state.push_back(particle.velocity);
    }
    return state;
}

// Two bursts at two places, one after the other, made by `spawn`: the particles of each and the
// next random number after them. The particles outlive the effect, so a copy used again must start
// from none.
template <class Spawn>
std::pair<std::vector<glm::vec3>, float> TwoBursts(PropsScene& props, Spawn spawn) {
    // The fixed seed gives both scenes the same random sequence, so equal particles mean equal
    // draws in equal order.
    props.scene().random().InitState(7);
    std::vector<glm::vec3> seen;
    for (const glm::vec3 at : {glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(-4.0f, 0.0f, 8.0f)}) {
        Engine::GameObject* effect = spawn(at);
        props.Step();
        // Copied before the scene steps on: a fresh effect is destroyed when it is over, and its
        // pointer must not be used after that.
        const auto burst = Particles(*effect);
        EXPECT_EQ(burst.size(), 12u) << "six particles, each from nothing";
        seen.insert(seen.end(), burst.begin(), burst.end());
        props.Step(10); // over: destroyed or back in the pool
    }
    // The next random number reveals how many were drawn: one extra draw in the pooled run would
    // shift it even if the particles matched.
    return {seen, props.scene().random().value()};
}
} // namespace

TEST(EffectPool, AHandedOutCopyBurstsExactlyAsAFreshOneAndGoesBackWhenOver) {
    PropsScene fresh;
    const auto freshRun = TwoBursts(
        fresh, [&](glm::vec3 at) { return &fresh.scene().Instantiate(*fresh.Load("Sparks"), at, kUpright); });

    PropsScene pooled;
    Engine::GameObject& home = pooled.scene().CreateGameObject("Level");
    EffectPool pool;
    pool.Prepare(pooled.scene(), pooled.Load("Sparks"), &home.transform(), 1);
    pooled.Step();
    // Counted with the one prepared copy already made; an effect created or left over later would
    // change the number.
    const std::size_t objects = pooled.scene().objectCount();
    std::vector<Engine::GameObject*> handedOut;
    const auto pooledRun = TwoBursts(pooled, [&](glm::vec3 at) {
        handedOut.push_back(pool.Spawn(at, kUpright, &home.transform()));
        return handedOut.back();
    });

    EXPECT_EQ(pooledRun.first, freshRun.first) << "the same particles from the same draws";
    EXPECT_EQ(pooledRun.second, freshRun.second) << "and the same draws after them";
    ASSERT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(handedOut[0], handedOut[1]) << "the one copy, used twice";
    EXPECT_EQ(pooled.scene().objectCount(), objects) << "no object made or destroyed in play";
    EXPECT_FALSE(handedOut[0]->activeInHierarchy()) << "back under the inactive holder";
    // The copy's parent is the pool's holder, and the holder's parent is the transform given to
    // Prepare.
    EXPECT_EQ(handedOut[0]->transform().parent()->parent(), &home.transform());
}

TEST(EffectPool, WithNoCopyFreeItMakesOneThatJoinsThePool) {
    PropsScene props;
    EffectPool pool;
    pool.Prepare(props.scene(), props.Load("Sparks"), nullptr, 0);
    Engine::GameObject* first = pool.Spawn({0.0f, 0.0f, 0.0f}, kUpright, nullptr);
    Engine::GameObject* second = pool.Spawn({5.0f, 0.0f, 0.0f}, kUpright, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second) << "both in use at once";
    props.Step(10);
    const std::size_t objects = props.scene().objectCount();
    // Both copies are free by now. Which one is handed out is left open; the unchanged object
    // count shows that no third was made.
    Engine::GameObject* again = pool.Spawn({0.0f, 1.0f, 0.0f}, kUpright, nullptr);
    EXPECT_TRUE(again == first || again == second);
    EXPECT_EQ(props.scene().objectCount(), objects);
    props.Step();
    // Six and not twelve: the particles of the copy's first use must be gone before it bursts
    // again.
    EXPECT_EQ(again->GetComponentInChildren<Engine::ParticleSystem>()->particleCount(), 6u);

    EXPECT_EQ(EffectPool().Spawn({}, kUpright, nullptr), nullptr) << "no template, no effect";
}
