#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine {

class AudioDevice;

// Drives a loopback device at wall-clock pace and discards the mix: an output with no sound card
// whose sources still play, advance and end as they would on one.
class RealTimeMixer {
public:
    RealTimeMixer(std::shared_ptr<AudioDevice> device, std::int32_t channels);
    ~RealTimeMixer();
    RealTimeMixer(const RealTimeMixer&) = delete;
    RealTimeMixer& operator=(const RealTimeMixer&) = delete;

private:
    void Run(std::stop_token stop);

    std::shared_ptr<AudioDevice> device_;
    std::int32_t channels_;
    std::mutex wakeMutex_;
    std::condition_variable_any wake_;
    std::jthread thread_; // last: starts after everything it reads exists
};

} // namespace Engine
