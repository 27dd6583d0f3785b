/*
 * Wraps another host and keeps a log of its run. Polled events gather in `pending_` until
 * BeginFrame adds the frame's times, writes the line and empties the list, so a frame's events
 * must be polled before it begins.
 */
#include "Engine/Runtime/RecordingHost.h"

#include <stdexcept>

namespace Engine {

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, const std::filesystem::path& file,
                             InputRecording header)
    : inner_(std::move(inner)), path_(file), file_(file, std::ios::binary | std::ios::trunc) {
    header.windowSize = inner_->windowSize();
    header.drawableSize = inner_->drawableSize();
    header.fullScreen = inner_->fullScreen();
    header.refreshRate = inner_->displayRefreshRate();
    file_ << InputRecordingHeaderLine(header) << '\n' << std::flush;
    // Checked after the flush, so a failed open and a failed header write both show here.
    if (!file_) {
        throw std::runtime_error("cannot write the input recording " + file.string());
    }
}

void RecordingHost::PollEvents(std::vector<PlatformEvent>& events) {
    // The caller's vector may already hold events: with two in it and three polled, only indices 2
    // to 4 are recorded.
    const std::size_t first = events.size();
    inner_->PollEvents(events);
    pending_.events.insert(pending_.events.end(), events.begin() + static_cast<std::ptrdiff_t>(first),
                           events.end());
}

double RecordingHost::BeginFrame() {
    pending_.deltaTime = inner_->BeginFrame();
    pending_.realtime = inner_->realtimeSinceStartup();
    file_ << RecordedFrameLine(++frames_, pending_) << '\n' << std::flush;
    pending_.events.clear();
    return pending_.deltaTime;
}

} // namespace Engine
