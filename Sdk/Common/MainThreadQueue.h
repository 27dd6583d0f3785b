#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Sdk {

// Hands SDK callbacks to the main thread. Background work and other threads Post; the host calls Pump
// once per frame on the main thread, and that is the only place callbacks run. The queue must outlive
// every SDK that posts to it.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;
    // Waits for background work; callbacks never delivered are dropped.
    ~MainThreadQueue();

    // Any thread.
    void Post(std::function<void()> callback);

    // Main thread: delivers the callbacks posted before this call, oldest first, and returns how many
    // ran. Callbacks posted meanwhile wait for the next pump. If a callback throws, the ones after it
    // stay queued and the exception passes to the caller.
    std::size_t Pump();

    // Runs `work` on a background thread (at once, in a build without threads). The callback it
    // returns (if any) is delivered by the next pump, ahead of the callbacks posted for it; that pump
    // waits for the work if it has not finished. So the frame a result arrives on does not depend on
    // how busy the machine is, and a run repeats from its seed.
    void RunInBackground(std::function<std::function<void()>()> work);

    // Blocks until all background work has finished (its callbacks stay due at their pump).
    void WaitForBackgroundWork();

    std::size_t pendingCallbacks() const;

private:
    struct Worker {
        std::size_t dueAtPump = 0;
        // Written by the worker's thread, read once it has been joined.
        std::shared_ptr<std::function<void()>> result;
        std::thread thread;
    };
    // Moves the results of the work due at this pump into `batch`, in the order the work started.
    void TakeDueResults(std::vector<std::function<void()>>& batch);

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> callbacks_;
    std::vector<Worker> workers_; // main thread only
    std::size_t pumps_ = 0;       // main thread only
};

} // namespace Sdk
