/*
 * Collects tasks under a mutex and runs them in batches on the thread that drains.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
    _mainThread.store(std::this_thread::get_id());
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // The batch is taken out and the lock released before any task runs, so a task may call
        // post() without deadlock.
        batch.swap(_tasks);
    }
    for (auto& t : batch) t();
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(_mutex);
    return _tasks.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(_mutex);
    _tasks.clear();
}

}  // namespace engine
