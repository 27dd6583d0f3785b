#pragma once

#include "Engine/Core/StoppableThread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace Engine {

// One background thread that runs the file-reading halves of asynchronous loads in order. It starts
// with the first job; a build without threads runs each job as it is submitted. Destroying it finishes the
// job under way; queued ones are dropped, and their futures report a broken promise.
class AssetWorker {
public:
    AssetWorker() = default;
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    template <class Result>
    std::future<Result> Submit(std::function<Result()> job) {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        Enqueue([task] { (*task)(); });
        return result;
    }

private:
    void Enqueue(std::function<void()> job);
    void Run(const StopToken& stop);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    StoppableThread thread_; // last: stopped and joined before the queue goes
};

} // namespace Engine
