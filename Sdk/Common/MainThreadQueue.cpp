/*
 * Gathers callbacks from two sources, those posted under the mutex and the results of background
 * workers, and runs both as one batch per pump. Each worker carries the number of the pump at
 * which its result falls due, so that pump joins a slow thread instead of passing it over. The
 * batch runs with the mutex released, so a callback may itself post or start more work.
 */
#include "Sdk/Common/MainThreadQueue.h"

#include "Engine/Core/StoppableThread.h"

#include <iterator>
#include <utility>

namespace Sdk {

MainThreadQueue::~MainThreadQueue() {
    WaitForBackgroundWork();
}

void MainThreadQueue::Post(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    std::lock_guard lock(mutex_);
    callbacks_.push_back(std::move(callback));
}

std::size_t MainThreadQueue::Pump() {
    ++pumps_;
    std::vector<std::function<void()>> batch;
    TakeDueResults(batch);
    {
        std::lock_guard lock(mutex_);
        batch.insert(batch.end(), std::make_move_iterator(callbacks_.begin()),
                     std::make_move_iterator(callbacks_.end()));
        callbacks_.clear();
    }
    std::size_t ran = 0;
    for (; ran < batch.size(); ++ran) {
        try {
            batch[ran]();
        } catch (...) {
            std::lock_guard lock(mutex_);
            // The callback that threw is not requeued. If the second of three throws, ran is 1 and
            // only the third goes back, ahead of anything posted meanwhile.
            callbacks_.insert(callbacks_.begin(), std::make_move_iterator(batch.begin() + ran + 1),
                              std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return ran;
}

void MainThreadQueue::RunInBackground(std::function<std::function<void()>()> work) {
    // Pump counts itself before running callbacks, so work started during or after pump 3 is due
    // at pump 4.
    Worker worker{pumps_ + 1, std::make_shared<std::function<void()>>(), {}};
    if constexpr (Engine::threadsAvailable) {
        worker.thread = std::thread([result = worker.result, work = std::move(work)] { *result = work(); });
    } else {
        *worker.result = work();
    }
    workers_.push_back(std::move(worker));
}

void MainThreadQueue::WaitForBackgroundWork() {
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
}

void MainThreadQueue::TakeDueResults(std::vector<std::function<void()>>& batch) {
    std::erase_if(workers_, [&](Worker& worker) {
        if (worker.dueAtPump > pumps_) {
            return false;
        }
        if (worker.thread.joinable()) {
            // A std::thread that is destroyed while still joinable terminates the program, so the
            // join must come before the entry is erased.
            worker.thread.join();
        }
        if (*worker.result) {
            batch.push_back(std::move(*worker.result));
        }
        return true;
    });
}

std::size_t MainThreadQueue::pendingCallbacks() const {
    std::lock_guard lock(mutex_);
    return callbacks_.size();
}

} // namespace Sdk
