/*
 * Builds an AudioOutput on a worker, or on the calling thread without threads, and keeps the
 * result or the exception for Take.
 */
#include "Engine/Audio/AudioOutputOpening.h"

#include <utility>

namespace Engine {

AudioOutputOpening::AudioOutputOpening(AudioOutputConfig config) {
    if constexpr (threadsAvailable) {
        worker_ = StoppableThread([this, config = std::move(config)](const StopToken&) { Open(config); });
    } else {
        Open(config);
    }
}

void AudioOutputOpening::Open(const AudioOutputConfig& config) {
    try {
        output_ = std::make_unique<AudioOutput>(config);
    } catch (...) {
        error_ = std::current_exception();
    }
}

std::unique_ptr<AudioOutput> AudioOutputOpening::Take() {
    // Joining first ends the worker's writes to error_ and output_ before they are read.
    if (worker_.joinable()) {
        worker_.Join();
    }
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
    return std::move(output_);
}

} // namespace Engine
