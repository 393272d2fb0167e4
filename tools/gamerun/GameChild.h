// The built game as a child process of a soak test or of the balance tool: found beside the
// executable, started with its output thrown away. Linux only (/proc/self/exe, posix_spawn).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace gamerun {

inline std::filesystem::path gameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane";
}

// The child's pid, or -1 when it could not be started; stdout and stderr go to /dev/null. The
// child has this process's environment with each "NAME=value" of env in place of its own NAME;
// passed, not set here, so that threads can start children with different settings.
inline pid_t spawnQuiet(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        bool replaced = false;
        for (const std::string& x : env)
            if (s.substr(0, s.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
        if (!replaced) envStrings.push_back(s);
    }
    for (const std::string& x : env) envStrings.push_back(x);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs the game to its end; the wait status, or -1 when it could not be started.
inline int runGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    const pid_t pid = spawnQuiet(args, env);
    int status = -1;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace gamerun
