// An exclusive lock on a folder, so two games never share one data folder: their counters would
// drift apart, each writing over the other's progress.
//
// The lock is flock(2) on the folder itself: nothing is written (a read-only folder locks too),
// and the kernel drops it when the process ends however it ends, so a killed game never leaves a
// stale lock. It is advisory: it keeps out other games, not other programs. Two locks on one
// folder within one process also exclude each other. Threads: main thread only.
#pragma once

#include <string>

namespace engine {

class FolderLock {
public:
    enum class Result {
        Locked,      // held by this object until release()
        Busy,        // another game holds it
        Unavailable  // the folder cannot be opened or the file system refuses locks (why says so)
    };

    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result acquire(const std::string& folder, std::string& why);
    void release();
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
