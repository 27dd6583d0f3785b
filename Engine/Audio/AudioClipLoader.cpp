/*
 * Passes clips from a decoding thread to a polling owner. Loads become jobs in a locked queue; the
 * worker decodes each and leaves samples or a message in state shared with the request. The
 * owner's poll takes that result and builds the clip itself, so the worker never touches OpenAL.
 * Without threads the same job runs inside the load call.
 */
#include "Engine/Audio/AudioClipLoader.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioDecoder.h"
#include "Engine/Audio/AudioOutput.h"

#include <exception>
#include <utility>

namespace Engine {

struct AudioClipRequest::Shared {
    std::mutex mutex;
    bool finished = false;
    std::optional<AudioPcm> pcm;
    std::string error;

    // The flag and the result change under one lock, so a poll that sees `finished` also sees the
    // complete result.
    void Finish(std::optional<AudioPcm> decoded, std::string message) {
        std::lock_guard lock(mutex);
        pcm = std::move(decoded);
        error = std::move(message);
        finished = true;
    }
};

AudioClipRequest::AudioClipRequest(std::shared_ptr<Shared> shared, std::string name,
                                   std::weak_ptr<AudioDevice> device)
    : shared_(std::move(shared)), name_(std::move(name)), device_(std::move(device)) {}

bool AudioClipRequest::isDone() {
    if (clip_ != nullptr || error_.has_value()) {
        return true;
    }
    // A default-constructed request ends as a failure instead of staying pending forever.
    if (shared_ == nullptr) {
        error_ = "no load was requested";
        return true;
    }
    std::optional<AudioPcm> pcm;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->finished) {
            return false;
        }
        if (!shared_->pcm) {
            error_ = std::move(shared_->error);
        }
        pcm = std::move(shared_->pcm);
    }
    // The result has been taken; later polls return at the first test because a clip or an error
    // is now set.
    shared_.reset();
    if (pcm) {
        try {
            clip_ = std::make_shared<AudioClip>(name_, std::move(*pcm));
            if (auto device = device_.lock()) {
                clip_->BufferOn(device);
            }
        } catch (const std::exception& exception) {
            // The clip is already set if making its buffer throws; clearing it keeps a clip and an
            // error from existing together.
            clip_.reset();
            error_ = exception.what();
        }
    }
    return true;
}

AudioClipLoader::AudioClipLoader() {
    if constexpr (threadsAvailable) {
        worker_ = StoppableThread([this](const StopToken& stop) { Run(stop); });
    }
}

AudioClipLoader::~AudioClipLoader() {
    {
        // Taking the lock keeps the stop from falling between the worker's test of its wait
        // condition and its sleep, where the wake-up would be lost.
        std::lock_guard lock(mutex_);
        worker_.RequestStop();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.Join();
    }
    // The worker has ended, so the queue needs no lock here. Failing these jobs lets requests that
    // outlive the loader finish.
    for (Job& job : jobs_) {
        job.shared->Finish(std::nullopt, "the clip loader was stopped before loading this clip");
    }
}

AudioClipRequest AudioClipLoader::LoadFile(std::filesystem::path path, std::string name,
                                           const AudioOutput* output) {
    if (name.empty()) {
        name = path.string();
    }
    return Enqueue([path = std::move(path)] { return DecodeAudioFile(path); }, std::move(name), output);
}

AudioClipRequest AudioClipLoader::LoadBytes(std::vector<std::uint8_t> bytes, std::string name,
                                            const AudioOutput* output) {
    return Enqueue([bytes = std::move(bytes)] { return DecodeAudio(bytes); }, std::move(name), output);
}

AudioClipRequest AudioClipLoader::Enqueue(std::function<AudioPcm()> decode, std::string name,
                                          const AudioOutput* output) {
    auto shared = std::make_shared<AudioClipRequest::Shared>();
    if constexpr (!threadsAvailable) {
        // The result is stored before the request is returned, so its first poll completes it.
        RunJob({std::move(decode), shared});
    } else {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({std::move(decode), shared});
        }
        wake_.notify_one();
    }
    std::weak_ptr<AudioDevice> device;
    if (output != nullptr) {
        device = output->device();
    }
    return AudioClipRequest(std::move(shared), std::move(name), std::move(device));
}

void AudioClipLoader::Run(const StopToken& stop) {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // Testing the queue as well as the stop covers spurious wake-ups and jobs queued
            // before the wait began.
            wake_.wait(lock, [&] { return stop.stopRequested() || !jobs_.empty(); });
            if (stop.stopRequested()) {
                return; // the destructor fails what is left
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Decoding runs with the queue unlocked, so new loads can be queued meanwhile.
        RunJob(std::move(job));
    }
}

void AudioClipLoader::RunJob(Job job) {
    try {
        // An exception from the decoder becomes the request's error instead of leaving the thread.
        job.shared->Finish(job.decode(), {});
    } catch (const std::exception& exception) {
        job.shared->Finish(std::nullopt, exception.what());
    }
}

} // namespace Engine
