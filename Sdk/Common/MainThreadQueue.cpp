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
    JoinFinishedWorkers();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(callbacks_);
    }
    std::size_t ran = 0;
    for (; ran < batch.size(); ++ran) {
        try {
            batch[ran]();
        } catch (...) {
            std::lock_guard lock(mutex_);
            callbacks_.insert(callbacks_.begin(), std::make_move_iterator(batch.begin() + ran + 1),
                              std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return ran;
}

void MainThreadQueue::RunInBackground(std::function<std::function<void()>()> work) {
    JoinFinishedWorkers();
    if constexpr (!Engine::threadsAvailable) {
        Post(work());
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, done, work = std::move(work)] {
        std::function<void()> callback = work();
        Post(std::move(callback));
        done->store(true);
    });
    workers_.push_back({std::move(done), std::move(thread)});
}

void MainThreadQueue::WaitForBackgroundWork() {
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
    workers_.clear();
}

std::size_t MainThreadQueue::pendingCallbacks() const {
    std::lock_guard lock(mutex_);
    return callbacks_.size();
}

void MainThreadQueue::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.done->load()) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

} // namespace Sdk
