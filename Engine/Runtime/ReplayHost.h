#pragma once

#include "Engine/Platform/Host.h"
#include "Engine/Runtime/InputRecording.h"

#include <cstddef>
#include <memory>

namespace Engine {

// A host without window that plays a recording back (see InputRecording): the recorded window,
// drawable and display, and each frame's recorded events, frame time and clock, whatever its own clock
// says. Past the last frame no events arrive and frames last the recording's fixed frame time (1/60 s
// for a window's run); the runtime stops at the last frame. Full-screen changes only flip the flag.
class ReplayHost final : public Host {
public:
    explicit ReplayHost(std::shared_ptr<const InputRecording> recording);

    bool hasWindow() const override { return false; }
    void PollEvents(std::vector<PlatformEvent>& events) override;
    double BeginFrame() override;
    double realtimeSinceStartup() const override { return realtime_; }
    void WaitForNextFrame(std::int32_t targetFrameRate) override { (void)targetFrameRate; }
    void SwapBuffers() override {}
    PixelSize windowSize() const override { return windowSize_; }
    PixelSize drawableSize() const override { return recording_->drawableSize; }
    bool fullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    RefreshRate displayRefreshRate() const override { return recording_->refreshRate; }

    // Frames begun so far.
    std::size_t framesPlayed() const { return next_; }

private:
    std::shared_ptr<const InputRecording> recording_;
    std::size_t next_ = 0;
    double realtime_ = 0.0;
    PixelSize windowSize_;
    bool fullScreen_ = false;
};

} // namespace Engine
