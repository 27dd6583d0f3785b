#pragma once

#include "Engine/Audio/AudioPcm.h"
#include "Engine/Core/StoppableThread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioDevice;
class AudioOutput;

// One asynchronous clip load. The owner polls it on the main thread, once a frame or whenever it
// likes: nothing about it blocks, and no callback crosses threads. When the worker has decoded the
// file, the poll that sees it builds the clip (and its buffer on the output it was loaded for).
class AudioClipRequest {
public:
    AudioClipRequest() = default;

    // True once the load has succeeded or failed. Main thread.
    bool isDone();
    // The clip once the load has succeeded; null while loading and after a failure.
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Why the load failed; empty while loading and after a success.
    const std::optional<std::string>& error() const { return error_; }
    bool failed() const { return error_.has_value(); }
    const std::string& name() const { return name_; }

private:
    friend class AudioClipLoader;
    struct Shared; // filled by the worker
    AudioClipRequest(std::shared_ptr<Shared> shared, std::string name, std::weak_ptr<AudioDevice> device);

    std::shared_ptr<Shared> shared_;
    std::string name_;
    std::weak_ptr<AudioDevice> device_;
    std::shared_ptr<AudioClip> clip_;
    std::optional<std::string> error_;
};

// Decodes clips on a worker thread of its own (inline, as each load is asked for, in a build without
// threads). Destroying the loader waits for the decode under
// way (if any) and fails the ones still queued.
class AudioClipLoader {
public:
    AudioClipLoader();
    ~AudioClipLoader();
    AudioClipLoader(const AudioClipLoader&) = delete;
    AudioClipLoader& operator=(const AudioClipLoader&) = delete;

    // Reads and decodes a WAV or Ogg Vorbis file; the clip is named `name` (default: the path).
    // With an output, its buffer is made there when the request completes.
    AudioClipRequest LoadFile(std::filesystem::path path, std::string name = {},
                              const AudioOutput* output = nullptr);
    // Decodes a file already in memory (read from a package, say).
    AudioClipRequest LoadBytes(std::vector<std::uint8_t> bytes, std::string name,
                               const AudioOutput* output = nullptr);

private:
    AudioClipRequest Enqueue(std::function<AudioPcm()> decode, std::string name, const AudioOutput* output);
    void Run(const StopToken& stop);

    struct Job {
        std::function<AudioPcm()> decode;
        std::shared_ptr<AudioClipRequest::Shared> shared;
    };
    static void RunJob(Job job);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    StoppableThread worker_; // last: starts after the queue exists
};

} // namespace Engine
