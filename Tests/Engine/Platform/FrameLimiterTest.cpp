#include "Engine/Platform/FrameLimiter.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Clock = FrameLimiter::Clock;
using std::chrono::milliseconds;

TEST(FrameLimiter, WaitsOutTheRestOfEachPeriodOnAFixedGrid) {
    FrameLimiter limiter;
    const Clock::time_point t0{};
    EXPECT_EQ(limiter.NextWait(t0, 50.0), Clock::duration::zero()); // the first frame starts the grid
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(5), 50.0), milliseconds(15));
    // The frame after a slightly late wake-up is shortened so the grid holds (40 ms, not 43 ms).
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(23), 50.0), milliseconds(17));
    // A frame that overran a little starts at once, still on the grid.
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(65), 50.0), Clock::duration::zero());
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(70), 50.0), milliseconds(10));
}

TEST(FrameLimiter, AFrameFarBehindRestartsTheGridInsteadOfRushing) {
    FrameLimiter limiter;
    const Clock::time_point t0{};
    limiter.NextWait(t0, 100.0);
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(500), 100.0), Clock::duration::zero());
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(502), 100.0), milliseconds(8));
}

TEST(FrameLimiter, NoTargetMeansNoWait) {
    FrameLimiter limiter;
    const Clock::time_point t0{};
    limiter.NextWait(t0, 60.0);
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(1), -1.0), Clock::duration::zero());
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(2), 0.0), Clock::duration::zero());
    // Setting a rate again starts a new grid.
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(3), 100.0), Clock::duration::zero());
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(4), 100.0), milliseconds(9));
}

} // namespace
} // namespace Engine
