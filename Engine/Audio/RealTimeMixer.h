#pragma once

#include "Engine/Core/StoppableThread.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Engine {

class AudioDevice;

// Drives a loopback device at wall-clock pace and discards the mix: an output with no sound card
// whose sources still play, advance and end as they would on one. A build without threads has no
// such output: its sources stay where they are.
class RealTimeMixer {
public:
    RealTimeMixer(std::shared_ptr<AudioDevice> device, std::int32_t channels);
    ~RealTimeMixer();
    RealTimeMixer(const RealTimeMixer&) = delete;
    RealTimeMixer& operator=(const RealTimeMixer&) = delete;

private:
    void Run(const StopToken& stop);

    std::shared_ptr<AudioDevice> device_;
    std::int32_t channels_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    StoppableThread thread_; // last: starts after everything it reads exists
};

} // namespace Engine
