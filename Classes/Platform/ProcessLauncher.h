// Starts helper programs of the desktop (notify-send, xdg-open) without a shell: the arguments
// go to the program as they are, so no text from content or the network can change what runs.
#pragma once

#include <string>
#include <vector>

namespace Ext {

class ProcessLauncher {
public:
    // Full path of an executable named name found on PATH, or "" when there is none.
    static std::string findProgram(const std::string& name);
    // Starts program (a full path) with args, detached: it is not waited for and leaves no
    // zombie. Answers false and logs when it could not be started.
    static bool spawnDetached(const std::string& program, const std::vector<std::string>& args);
    // Whether a desktop session is there to show windows and notifications.
    static bool hasDisplay();
};

}  // namespace Ext
