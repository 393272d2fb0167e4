// Work posted from any thread to run on the main thread at the start of the next frame
// (the Director drains it every frame, and also while the frame loop is stopped).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    // Thread-safe.
    void post(std::function<void()> task);
    // Runs every task posted before the call, in posting order; tasks posted meanwhile wait
    // for the next drain. Returns the number run. Main thread only.
    std::size_t drain();
    std::size_t pending() const;
    // Drops every pending task (tests).
    void clear();

    // Whether the caller runs on the main thread: the thread that drains the queue (before the
    // first drain, the thread that first asked for the queue). Thread-safe.
    bool isMainThread() const { return std::this_thread::get_id() == _mainThread.load(); }

    MainThreadQueue() : _mainThread(std::this_thread::get_id()) {}

private:
    std::atomic<std::thread::id> _mainThread;
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

}  // namespace engine
