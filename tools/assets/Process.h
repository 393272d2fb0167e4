// Runs an external program (sox, lame) from an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct ProcessResult {
    int exitCode = -1;   // -1 when the program could not be started or was killed
    std::string output;  // stdout and stderr together
};

// argv[0] is looked up in PATH. Blocks until the program ends. Any thread may call it.
ProcessResult runProcess(const std::vector<std::string>& argv);

}  // namespace assets
