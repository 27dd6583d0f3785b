#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace Engine {

// Whether this build can start threads. The WebAssembly build runs without them, so that its page
// needs no cross-origin isolation from the server that hosts it; the classes that keep a worker do
// its work inline there.
#if defined(__EMSCRIPTEN__)
inline constexpr bool threadsAvailable = false;
#else
inline constexpr bool threadsAvailable = true;
#endif

// What a stoppable thread's body polls to learn that it should return.
class StopToken {
public:
    StopToken() = default;
    bool stopRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }

private:
    friend class StoppableThread;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

// A thread that is asked to stop and joined when it is destroyed, for standard libraries without
// std::jthread. A body that waits on a condition variable must include `stopRequested()` in its
// wait's predicate, and its owner must request the stop under the same mutex before notifying, or
// the wake-up can be lost.
class StoppableThread {
public:
    StoppableThread() = default;
    template <class Body>
    explicit StoppableThread(Body body) : stop_(std::make_shared<std::atomic<bool>>(false)) {
        thread_ = std::thread([body = std::move(body), token = StopToken(stop_)]() mutable { body(token); });
    }
    StoppableThread(StoppableThread&& other) noexcept = default;
    StoppableThread& operator=(StoppableThread&& other) noexcept {
        if (this != &other) {
            StopAndJoin();
            thread_ = std::move(other.thread_);
            stop_ = std::move(other.stop_);
        }
        return *this;
    }
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;
    ~StoppableThread() { StopAndJoin(); }

    void RequestStop() {
        if (stop_) {
            stop_->store(true, std::memory_order_release);
        }
    }
    bool joinable() const { return thread_.joinable(); }
    void Join() { thread_.join(); }

private:
    void StopAndJoin() {
        RequestStop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

} // namespace Engine
