#include "Engine/Platform/FrameLimiter.h"

#include <thread>

namespace Engine {

FrameLimiter::Clock::duration FrameLimiter::NextWait(Clock::time_point now, double framesPerSecond) {
    if (framesPerSecond <= 0.0) {
        nextFrame_.reset();
        return Clock::duration::zero();
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    if (!nextFrame_ || now > *nextFrame_ + period) {
        // First frame, or far behind: start the grid here.
        nextFrame_ = now + period;
        return Clock::duration::zero();
    }
    const auto due = *nextFrame_;
    nextFrame_ = due + period;
    return due > now ? due - now : Clock::duration::zero();
}

void FrameLimiter::Wait(double framesPerSecond) {
    const auto now = Clock::now();
    const auto wait = NextWait(now, framesPerSecond);
    if (wait <= Clock::duration::zero()) {
        return;
    }
    // Sleep most of the way (sleeps overshoot by up to a millisecond), then yield to the deadline.
    const auto deadline = now + wait;
    const auto margin = std::chrono::milliseconds(1);
    if (wait > margin) {
        std::this_thread::sleep_until(deadline - margin);
    }
    while (Clock::now() < deadline) {
        std::this_thread::yield();
    }
}

} // namespace Engine
