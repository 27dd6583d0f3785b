/*
 * Runs queued jobs one at a time, in order, on a single thread that sleeps while the queue is
 * empty.
 */
#include "Engine/Assets/AssetWorker.h"

namespace Engine {

AssetWorker::~AssetWorker() {
    {
        // Under the lock the stop cannot fall between the worker's check and its sleep, where the
        // wake-up would be lost.
        std::lock_guard lock(mutex_);
        thread_.RequestStop();
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.Join();
    }
}

void AssetWorker::Enqueue(std::function<void()> job) {
    if constexpr (!threadsAvailable) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (!thread_.joinable()) {
        thread_ = StoppableThread([this](const StopToken& stop) { Run(stop); });
    }
    wake_.notify_one();
}

void AssetWorker::Run(const StopToken& stop) {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop.stopRequested() || !jobs_.empty(); });
            // Tested before the queue, so a stop drops waiting jobs.
            if (stop.stopRequested()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so new jobs can be queued meanwhile.
        job();
    }
}

} // namespace Engine
