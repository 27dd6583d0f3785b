/*
 * Runs on a made-up clock that only BeginFrame advances, so elapsed time depends on the number of
 * frames and not on the machine.
 */
#include "Engine/Platform/HeadlessHost.h"

namespace Engine {

HeadlessHost::HeadlessHost(const HostConfig& config)
    : size_(config.windowSize.value_or(config.device.screen)), fixedDeltaTime_(config.fixedDeltaTime),
      fullScreen_(config.fullScreen) {}

void HeadlessHost::PollEvents(std::vector<PlatformEvent>& events) {
    (void)events;
}

double HeadlessHost::BeginFrame() {
    // The first frame starts at time 0; after three calls two frame times have elapsed.
    if (started_) {
        elapsed_ += fixedDeltaTime_;
    }
    started_ = true;
    return fixedDeltaTime_;
}

void HeadlessHost::WaitForNextFrame(std::int32_t targetFrameRate) {
    if (targetFrameRate > 0) {
        limiter_.Wait(static_cast<double>(targetFrameRate));
    }
}

void HeadlessHost::SetFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
}

} // namespace Engine
