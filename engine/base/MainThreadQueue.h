// Work posted from any thread to run on the main thread at the start of the next frame
// (the Director drains it every frame, and also while the frame loop is stopped).
#pragma once

#include <functional>
#include <mutex>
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

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

}  // namespace engine
