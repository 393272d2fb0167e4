// The problems one lint run found, in the order found. Each prints as one line,
// "FILE: KEY.PATH: what is wrong" ("... : warning: what" for a warning), so an editor or a
// reader can go straight to the key.
#pragma once

#include <string>
#include <vector>

namespace lint {

class Report {
public:
    enum class Severity { Error, Warning };
    struct Problem {
        Severity severity;
        std::string file;
        std::string path;  // "(file)" for the file as a whole, "(root)" for its root value
        std::string message;
        std::string line() const;
    };

    void error(const std::string& file, const std::string& path, const std::string& message);
    void warning(const std::string& file, const std::string& path, const std::string& message);

    const std::vector<Problem>& problems() const { return _problems; }
    std::vector<std::string> lines() const;
    int errorCount() const;
    int warningCount() const;
    // "3 errors, 1 warning".
    std::string summary() const;

private:
    std::vector<Problem> _problems;
};

}  // namespace lint
