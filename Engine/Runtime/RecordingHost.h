#pragma once

#include "Engine/Platform/Host.h"
#include "Engine/Runtime/InputRecording.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace Engine {

// A host that hands everything on to another and writes down what a replay needs (see InputRecording):
// the host's window and display as the run begins, then, frame by frame, the platform events polled for
// the frame and the frame time it began with. Each frame's line is flushed as it is written, so a run
// that ends badly still leaves its frames behind.
class RecordingHost final : public Host {
public:
    // `header` gives the seed, the fixed frame time and the app's options; the host's part is read from
    // `inner`. Throws std::runtime_error when `file` cannot be written.
    RecordingHost(std::unique_ptr<Host> inner, const std::filesystem::path& file, InputRecording header);

    bool hasWindow() const override { return inner_->hasWindow(); }
    void PollEvents(std::vector<PlatformEvent>& events) override;
    double BeginFrame() override;
    double realtimeSinceStartup() const override { return inner_->realtimeSinceStartup(); }
    void WaitForNextFrame(std::int32_t targetFrameRate) override {
        inner_->WaitForNextFrame(targetFrameRate);
    }
    void SwapBuffers() override { inner_->SwapBuffers(); }
    PixelSize windowSize() const override { return inner_->windowSize(); }
    PixelSize drawableSize() const override { return inner_->drawableSize(); }
    bool fullScreen() const override { return inner_->fullScreen(); }
    void SetFullScreen(bool fullScreen) override { inner_->SetFullScreen(fullScreen); }
    RefreshRate displayRefreshRate() const override { return inner_->displayRefreshRate(); }

private:
    std::unique_ptr<Host> inner_;
    std::filesystem::path path_;
    std::ofstream file_;
    RecordedFrame pending_;
    std::int64_t frames_ = 0;
};

} // namespace Engine
