/*
 * Finds a program on PATH and runs it as a grandchild process, so the game neither waits for it
 * nor has to reap it. findProgram supplies the full path that spawnDetached needs, because execv
 * does not search PATH itself.
 */
#include "Classes/Platform/ProcessLauncher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"

namespace Ext {

std::string ProcessLauncher::findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return {};
    std::string dirs = path;
    std::size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) the first pass takes 0 to 8 and the second 9 to 13;
    // start then becomes 14 and the loop ends. Empty entries are skipped.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool ProcessLauncher::spawnDetached(const std::string& program, const std::vector<std::string>& args) {
    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<char*> argv;
    // argv holds pointers into program and args, which stay alive through the fork; execv needs
    // the closing null.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) {
        engine::log("ProcessLauncher: cannot start %s", program.c_str());
        return false;
    }
    if (child == 0) {
        // The grandchild runs the program; the child exits at once so that init reaps it.
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(program.c_str(), argv.data());
            // _exit skips the exit handlers and stream buffers copied from the game, which exit
            // would run and flush a second time.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    pid_t waited;
    // A signal can interrupt the wait, so it is repeated; the child exits right after its fork,
    // which keeps this short.
    do { waited = waitpid(child, &status, 0); } while (waited < 0 && errno == EINTR);
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::log("ProcessLauncher: cannot start %s", program.c_str());
        return false;
    }
    return true;
}

bool ProcessLauncher::hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

}  // namespace Ext
