#include "Engine/Platform/FingerIds.h"
#include "Engine/Platform/HeadlessHost.h"

#include <chrono>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(HeadlessHost, EveryFrameLastsTheFixedTime) {
    HostConfig config;
    config.fixedDeltaTime = 0.02;
    HeadlessHost host(config);
    EXPECT_FALSE(host.hasWindow());
    EXPECT_EQ(host.windowSize(), config.device.screen);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_DOUBLE_EQ(host.BeginFrame(), 0.02);
    }
    EXPECT_NEAR(host.realtimeSinceStartup(), 0.04, 1e-12);
    std::vector<PlatformEvent> events;
    host.PollEvents(events);
    EXPECT_TRUE(events.empty());
}

// Unpaced, a headless host never waits; held to a rate, its frames start a period apart, as a
// player's would (what a paced benchmark run relies on). Only lower bounds: a busy machine may be late.
TEST(HeadlessHost, WaitsOnlyWhenHeldToAFrameRate) {
    using Clock = std::chrono::steady_clock;
    HeadlessHost host;
    const auto unpaced = Clock::now();
    for (int frame = 0; frame < 1000; ++frame) {
        host.WaitForNextFrame(0);
    }
    const auto paced = Clock::now();
    for (int frame = 0; frame < 4; ++frame) {
        host.WaitForNextFrame(100);
    }
    const auto end = Clock::now();
    EXPECT_GE(end - paced, std::chrono::milliseconds(30)); // three whole periods after the first
    EXPECT_LT(paced - unpaced, end - paced);
}

TEST(FingerIds, EachFingerGetsTheLowestFreeId) {
    FingerIds ids;
    EXPECT_EQ(ids.Press({1, 100}), 0);
    EXPECT_EQ(ids.Press({1, 200}), 1);
    EXPECT_EQ(ids.Press({1, 300}), 2);
    EXPECT_EQ(ids.Release({1, 200}), 1);
    EXPECT_EQ(ids.Press({2, 100}), 1); // another device's finger reuses the freed id
    EXPECT_EQ(ids.Find({1, 300}), 2);
    EXPECT_EQ(ids.Press({1, 300}), 2); // a repeated press keeps its id
    EXPECT_FALSE(ids.Release({1, 999}).has_value());
    EXPECT_FALSE(ids.Find({1, 200}).has_value());
}

} // namespace
} // namespace Engine
