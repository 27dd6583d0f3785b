/*
 * Feeds a recording back through the host interface, with `next_` as the one cursor. PollEvents
 * reads the frame at the cursor and BeginFrame moves past it, so each frame is polled first;
 * polling twice would deliver its events again.
 */
#include "Engine/Runtime/ReplayHost.h"

#include <stdexcept>

namespace Engine {

// The initialisers test the pointer because they run before the body can throw.
ReplayHost::ReplayHost(std::shared_ptr<const InputRecording> recording)
    : recording_(std::move(recording)), windowSize_(recording_ ? recording_->windowSize : PixelSize{}),
      fullScreen_(recording_ && recording_->fullScreen) {
    if (!recording_) {
        throw std::invalid_argument("a replay needs a recording");
    }
}

void ReplayHost::PollEvents(std::vector<PlatformEvent>& events) {
    if (next_ >= recording_->frames.size()) {
        return;
    }
    for (const PlatformEvent& event : recording_->frames[next_].events) {
        // The window the replay reports follows the recorded changes, as the real one did.
        if (const auto* changed = std::get_if<WindowChangedEvent>(&event)) {
            windowSize_ = changed->windowSize;
            fullScreen_ = changed->fullScreen;
        }
        events.push_back(event);
    }
}

double ReplayHost::BeginFrame() {
    if (next_ >= recording_->frames.size()) {
        const double dt = recording_->fixedDeltaTime.value_or(1.0 / 60.0);
        // The clock runs on from the last recorded time: 2.0 s with a 0.02 s step gives 2.02.
        realtime_ += dt;
        ++next_;
        return dt;
    }
    const RecordedFrame& frame = recording_->frames[next_++];
    realtime_ = frame.realtime;
    return frame.deltaTime;
}

} // namespace Engine
