/*
 * Holds a folder by keeping a locked descriptor open in _fd, from acquire until release.
 */
#include "engine/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::Result FolderLock::acquire(const std::string& folder, std::string& why) {
    // Another open of the same folder would conflict with this object's own lock, so the old one
    // goes first.
    release();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        int err = errno;
        ::close(fd);
        why = err == EWOULDBLOCK ? "in use by another game" : std::strerror(err);
        return err == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
    }
    _fd = fd;
    return Result::Locked;
}

void FolderLock::release() {
    if (_fd < 0) return;
    ::close(_fd);  // closing the only descriptor drops the lock
    _fd = -1;
}

}  // namespace engine
