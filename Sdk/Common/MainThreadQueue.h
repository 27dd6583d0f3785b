#pragma once

#include <atomic>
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

    // Runs `work` on a background thread (at once, in a build without threads); the callback it
    // returns (if any) is posted when it is done.
    void RunInBackground(std::function<std::function<void()>()> work);

    // Blocks until all background work has finished and posted its callback (not delivered it).
    void WaitForBackgroundWork();

    std::size_t pendingCallbacks() const;

private:
    struct Worker {
        std::shared_ptr<std::atomic<bool>> done;
        std::thread thread;
    };
    void JoinFinishedWorkers();

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> callbacks_;
    std::vector<Worker> workers_; // main thread only
};

} // namespace Sdk
