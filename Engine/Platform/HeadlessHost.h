#pragma once

#include "Engine/Platform/FrameLimiter.h"
#include "Engine/Platform/Host.h"

namespace Engine {

// A host without window or clock: every frame, the first included, lasts exactly the configured
// fixed time; no events arrive (tests and bots inject pointers into the event system instead) and
// nothing waits unless asked to hold a frame rate (a run paced as a player would see it).
class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(const HostConfig& config = {});

    bool hasWindow() const override { return false; }
    void PollEvents(std::vector<PlatformEvent>& events) override;
    double BeginFrame() override;
    double realtimeSinceStartup() const override { return elapsed_; }
    void WaitForNextFrame(std::int32_t targetFrameRate) override;
    void SwapBuffers() override {}
    PixelSize windowSize() const override { return size_; }
    PixelSize drawableSize() const override { return size_; }
    bool fullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool fullScreen) override;
    RefreshRate displayRefreshRate() const override { return RefreshRate{60, 1}; }

private:
    PixelSize size_;
    double fixedDeltaTime_;
    double elapsed_ = 0.0;
    bool started_ = false;
    bool fullScreen_ = false;
    FrameLimiter limiter_;
};

} // namespace Engine
