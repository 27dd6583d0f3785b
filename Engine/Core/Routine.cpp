#include "Engine/Core/Routine.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Time.h"

#include <algorithm>

namespace Engine {

namespace {
// Game time is summed from float frame times; a hair of tolerance keeps "3 s at 60 fps" at 180 frames.
constexpr double kTimeTolerance = 1e-6;

// Frames of the sizes routines have (up to a kilobyte) are ready from the first runner on, so the
// first routine of a kind started in play finds its storage made.
SharedBlockPool& Frames() {
    static SharedBlockPool frames(SharedBlockPool::Options{.minSlabBytes = 2048, .reservedUpTo = 1024});
    return frames;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (void* frame = Frames().Allocate(size)) {
        return frame;
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t /*size*/) noexcept {
    if (!Frames().Free(frame)) {
        ::operator delete(frame); // unsized: clang leaves sized deallocation off by default
    }
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().state;
    state.leaf = routine;
    state.wait = RoutineState::Wait::Frame;
    state.afterFrame = state.time->frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().state;
    state.leaf = routine;
    state.wait = RoutineState::Wait::Seconds;
    state.afterFrame = state.time->frameCount();
    state.resumeAt = state.time->time() + seconds;
}

struct RoutineRunner::Record {
    RoutineId id = 0;
    Routine root;
    RoutineState state;
    const Object* owner = nullptr;
    bool stopped = false;
};

RoutineRunner::RoutineRunner(const Time& time, Log& log) : frames_(Frames()), time_(time), log_(log) {}

RoutineRunner::~RoutineRunner() = default;

RoutineId RoutineRunner::Start(Routine routine, const Object* owner) {
    if (!routine.valid() || routine.done()) {
        return 0;
    }
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    record->root = std::move(routine);
    record->owner = owner;
    record->state.time = &time_;
    record->state.leaf = record->root.handle_;
    record->root.handle_.promise().state = &record->state;
    Record& started = *record;
    records_.push_back(std::move(record));
    const RoutineId id = started.id;
    ++stepping_;
    if (!Advance(started)) {
        started.stopped = true;
    }
    --stepping_;
    if (stepping_ == 0) {
        Sweep();
    }
    return id;
}

bool RoutineRunner::Advance(Record& record) {
    record.state.wait = RoutineState::Wait::None;
    record.state.leaf.resume();
    if (!record.root.done()) {
        return true;
    }
    if (auto error = record.root.handle_.promise().exception) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            log_.Exception(exception.what());
        } catch (...) {
            log_.Exception("unknown exception in a routine");
        }
    }
    return false;
}

void RoutineRunner::Step() {
    ++stepping_;
    // Routines started during this phase were already advanced at their start.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& record = *records_[i];
        if (record.stopped) {
            continue;
        }
        const bool due = time_.frameCount() > record.state.afterFrame &&
                         (record.state.wait != RoutineState::Wait::Seconds ||
                          time_.time() + kTimeTolerance >= record.state.resumeAt);
        if (due && !Advance(record)) {
            record.stopped = true;
        }
    }
    --stepping_;
    if (stepping_ == 0) {
        Sweep();
    }
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& record : records_) {
        if (record->id == id) {
            record->stopped = true;
        }
    }
    if (stepping_ == 0) {
        Sweep();
    }
}

void RoutineRunner::StopAllOwnedBy(const Object* owner) {
    for (auto& record : records_) {
        if (record->owner == owner) {
            record->stopped = true;
        }
    }
    if (stepping_ == 0) {
        Sweep();
    }
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(records_.begin(), records_.end(),
                       [id](const auto& record) { return record->id == id && !record->stopped; });
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& record) { return !record->stopped; }));
}

void RoutineRunner::Sweep() {
    // Destroying a frame runs its locals' destructors, which may stop other routines: take the
    // stopped records out first, then let them go.
    // The list is kept for its storage; a routine stopped by one of those destructors waits for the
    // next sweep, so the list is taken out while they run.
    std::vector<std::unique_ptr<Record>> finished = std::move(finished_);
    finished.clear();
    for (auto& record : records_) {
        if (record->stopped) {
            finished.push_back(std::move(record));
        }
    }
    std::erase(records_, nullptr);
    ++stepping_;
    finished.clear();
    --stepping_;
    finished_ = std::move(finished);
}

} // namespace Engine
