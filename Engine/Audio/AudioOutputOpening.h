#pragma once

#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/StoppableThread.h"

#include <exception>
#include <memory>

namespace Engine {

// An AudioOutput made on a worker thread while its owner goes on with something else. Starting a
// sound device (probing the system's back ends, connecting to a sound server, allocating the
// mixer) takes 10-25 ms that a windowed start can spend making its window and GL context at the
// same time. Where there are no threads the output is made at once, on the calling thread.
class AudioOutputOpening {
public:
    explicit AudioOutputOpening(AudioOutputConfig config);
    ~AudioOutputOpening() = default; // the worker joins first (declared last)
    AudioOutputOpening(const AudioOutputOpening&) = delete;
    AudioOutputOpening& operator=(const AudioOutputOpening&) = delete;

    // The output, once it is made; throws what making it threw. Call it once.
    std::unique_ptr<AudioOutput> Take();

private:
    void Open(const AudioOutputConfig& config);

    std::unique_ptr<AudioOutput> output_;
    std::exception_ptr error_;
    StoppableThread worker_; // last: starts after what it writes exists
};

} // namespace Engine
