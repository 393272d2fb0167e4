/*
 * Checks that one FolderLock at a time can hold a folder, first among objects of one process, then
 * between a parent and its forked child. A failed acquire tells a folder in use (Busy) from one it
 * cannot lock (Unavailable). Release or the holder's death frees the folder.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "engine/io/FolderLock.h"

using engine::FolderLock;
using testing_io::TempDir;

namespace {

TEST(FolderLock, OneHolderAtATimeInThisProcess) {
    TempDir dir, other;
    std::string why;
    FolderLock first, second, elsewhere;
    ASSERT_EQ(first.acquire(dir.path(), why), FolderLock::Result::Locked) << why;
    EXPECT_EQ(second.acquire(dir.path(), why), FolderLock::Result::Busy);
    EXPECT_EQ(why, "in use by another game");
    EXPECT_FALSE(second.held());
    EXPECT_EQ(elsewhere.acquire(other.path(), why), FolderLock::Result::Locked);
    first.release();
    EXPECT_EQ(second.acquire(dir.path(), why), FolderLock::Result::Locked);
    EXPECT_EQ(FolderLock().acquire(dir.file("missing"), why), FolderLock::Result::Unavailable);
    EXPECT_FALSE(why.empty());
}

// Another process holds the folder; once it is killed (no chance to clean up) the folder is free.
TEST(FolderLock, AnotherProcessExcludesUntilItDies) {
    TempDir dir;
    // The child writes its byte only after trying the lock, so the parent's blocking read keeps it
    // from trying too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock held;
        std::string why;
        char ok = held.acquire(dir.path(), why) == FolderLock::Result::Locked ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y');
    std::string why;
    FolderLock mine;
    EXPECT_EQ(mine.acquire(dir.path(), why), FolderLock::Result::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL takes effect asynchronously; waiting for the child first ensures that its hold has
    // ended.
    EXPECT_EQ(mine.acquire(dir.path(), why), FolderLock::Result::Locked) << why;
}

}  // namespace
