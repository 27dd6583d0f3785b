/*
 * Checks how frame time turns into game time and physics steps, and the bounds of the random
 * ranges. The time test keeps one scene throughout, so its later figures depend on the frames run
 * before.
 */
#include "Engine/Core/Scene.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Time, PhysicsStepsFollowGameTimeAndFrameTimeIsCapped) {
    Scene scene;
    int steps = 0;
    float stepDelta = 0.0f;
    struct Counter : Behaviour {
        int* steps = nullptr;
        float* delta = nullptr;
        void FixedUpdate() override {
            ++*steps;
            *delta = scene().time().deltaTime();
        }
    };
    auto& counter = scene.CreateGameObject("C").AddComponent<Counter>();
    counter.steps = &steps;
    counter.delta = &stepDelta;
    scene.Frame(0.0); // start the counter

    for (int frame = 0; frame < 60; ++frame) {
        scene.Frame(1.0 / 60.0);
    }
    EXPECT_EQ(steps, 50) << "one second at 0.02 s per step";
    EXPECT_FLOAT_EQ(stepDelta, 0.02f);
    // Outside a physics step deltaTime is the frame's own again, not the 0.02 s seen in
    // FixedUpdate.
    EXPECT_FLOAT_EQ(scene.time().deltaTime(), 1.0f / 60.0f);

    steps = 0;
    scene.Frame(5.0); // a long hitch is cut to the maximum frame time
    EXPECT_FLOAT_EQ(scene.time().deltaTime(), 1.0f / 3.0f);
    // 1/3 s holds 16 whole steps of 0.02 s, not the 250 that 5 s would.
    EXPECT_EQ(steps, 16);

    scene.time().SetTimeScale(0.0f);
    steps = 0;
    scene.Frame(0.1);
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime(), 0.1f);
    // Frames count even at zero scale: 1 + 60 + 1 + 1 = 63.
    EXPECT_EQ(scene.time().frameCount(), 63);
}

TEST(Random, RangesStayInBounds) {
    Random random(7);
    for (int i = 0; i < 1000; ++i) {
        // The integer upper bound is excluded: 0, 1 or 2.
        const int value = random.Range(0, 3);
        EXPECT_TRUE(value >= 0 && value < 3);
        const float unit = random.value();
        EXPECT_TRUE(unit >= 0.0f && unit < 1.0f);
        const float ranged = random.Range(-2.0f, 2.0f);
        EXPECT_TRUE(ranged >= -2.0f && ranged <= 2.0f);
    }
    // An empty integer range returns its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
}
