#pragma once

#include <chrono>
#include <optional>

namespace Engine {

// Paces frames to a target rate. Frames are scheduled on a fixed grid so that small oversleeps do not
// add up; a frame that runs late by more than a whole period restarts the grid instead of rushing
// the following frames to catch up.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait at `now` before the next frame may start at `framesPerSecond` (<= 0: no
    // limit), advancing the schedule by one frame.
    Clock::duration NextWait(Clock::time_point now, double framesPerSecond);

    // Waits out NextWait(now) on the real clock.
    void Wait(double framesPerSecond);

private:
    std::optional<Clock::time_point> nextFrame_;
};

} // namespace Engine
