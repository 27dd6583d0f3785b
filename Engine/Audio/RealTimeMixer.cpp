/*
 * A thread wakes about every 10 ms, works out how many frames the elapsed time calls for and has
 * the device render them into a scratch buffer that is overwritten next time. The constructor
 * starts it only where threads are available, and the destructor asks it to stop and cuts its wait
 * short.
 */
#include "Engine/Audio/RealTimeMixer.h"

#include "Engine/Audio/AudioDevice.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace Engine {
namespace {
constexpr auto kPeriod = std::chrono::milliseconds(10);
// After a stall (debugger, suspended machine) the mixer catches up at most this much at once.
constexpr double kMaxCatchUpSeconds = 0.25;
} // namespace

RealTimeMixer::RealTimeMixer(std::shared_ptr<AudioDevice> device, std::int32_t channels)
    : device_(std::move(device)), channels_(channels) {
    if constexpr (threadsAvailable) {
        thread_ = StoppableThread([this](const StopToken& stop) { Run(stop); });
    }
}

RealTimeMixer::~RealTimeMixer() {
    {
        // Without the lock, the stop could fall between the waiting thread's check and its sleep,
        // and the notification would be missed.
        std::lock_guard lock(wakeMutex_);
        thread_.RequestStop();
    }
    wake_.notify_all();
}

void RealTimeMixer::Run(const StopToken& stop) {
    using Clock = std::chrono::steady_clock;
    const double rate = device_->sampleRate();
    std::vector<float> scratch;
    auto last = Clock::now();
    double owed = 0.0; // fractional frames carried to the next period
    while (!stop.stopRequested()) {
        {
            std::unique_lock lock(wakeMutex_);
            wake_.wait_for(lock, kPeriod, [&] { return stop.stopRequested(); });
        }
        const auto now = Clock::now();
        const double seconds =
            std::min(std::chrono::duration<double>(now - last).count(), kMaxCatchUpSeconds);
        // Moves on by the full gap even when `seconds` was capped, so time beyond the cap is
        // dropped, not owed.
        last = now;
        owed += seconds * rate;
        // At 44100 Hz, 10.01 ms owes 441.441 frames: 441 are rendered and 0.441 is carried, so
        // rounding does not slow the pace.
        const auto frames = static_cast<std::int32_t>(owed);
        if (frames <= 0) {
            continue;
        }
        owed -= frames;
        scratch.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
        device_->Render(scratch.data(), frames);
    }
}

} // namespace Engine
