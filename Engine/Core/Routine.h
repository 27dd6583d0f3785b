#pragma once

#include "Engine/Core/Coroutine.h"
#include "Engine/Core/SharedBlockPool.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Time;
class Log;
class Object;
struct RoutineState;

using RoutineId = std::uint64_t;

// A frame-stepped routine written as a C++20 coroutine:
//
//   Routine CoLevel() {
//       LoadLevel();
//       co_await NextFrame();        // resumes next frame
//       co_await WaitForSeconds(3);  // resumes once 3 s of game time have passed
//       co_await CoTryShowAd();      // runs the nested routine at once; resumes when it ends
//   }
//
// A routine does nothing until it is started (by a behaviour's StartRoutine or a RoutineRunner) or
// awaited by another routine; then it runs at once up to its first wait.
class Routine {
public:
    struct promise_type;
    using Handle = Coroutines::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        Coroutines::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        Coroutines::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Transfer {
                bool await_ready() noexcept { return false; }
                Coroutines::coroutine_handle<> await_suspend(Handle finished) noexcept {
                    auto next = finished.promise().continuation;
                    return next ? next : Coroutines::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Transfer{};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // Frames come from a pool shared by the RoutineRunners (the heap where none exists), so a
        // routine started in play reuses the storage of earlier ones.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine from another one runs it as a nested routine.
    bool await_ready() const noexcept { return done(); }
    Coroutines::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().exception) {
            std::rethrow_exception(handle_.promise().exception);
        }
    }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Where a running routine chain stands: the innermost routine and what it waits for.
struct RoutineState {
    enum class Wait { None, Frame, Seconds };
    Routine::Handle leaf;
    Wait wait = Wait::None;
    std::int64_t afterFrame = 0;
    double resumeAt = 0.0;
    const Time* time = nullptr;
};

// co_await NextFrame(): resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds(s): resume in the first later frame whose game time is s seconds on.
struct WaitForSeconds {
    explicit WaitForSeconds(double duration) : seconds(duration) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Runs started routines once per frame. Each routine may belong to an owner; a routine whose owner
// is gone is stopped. An exception that leaves a routine ends it and is logged.
class RoutineRunner {
public:
    RoutineRunner(const Time& time, Log& log);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineId Start(Routine routine, const Object* owner = nullptr);
    void Stop(RoutineId id);
    void StopAllOwnedBy(const Object* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t count() const;

    // The frame's routine phase: resumes every routine whose wait is over.
    void Step();

private:
    struct Record;
    bool Advance(Record& record); // returns true while the routine goes on
    void Sweep();

    SharedBlockPool::Share frames_; // first: it outlives the routines below
    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::unique_ptr<Record>> finished_; // Sweep's scratch, kept for its storage
    RoutineId nextId_ = 1;
    int stepping_ = 0;
};

} // namespace Engine
