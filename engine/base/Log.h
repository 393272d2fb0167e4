// The game's log: printf-style lines, UTF-8, one line per call, to stderr and optionally a file.
// Tests capture lines with LogCapture.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line (a trailing newline is added). Any thread may call it.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

// Appends every later line to the file (UTF-8). Returns false and logs when it cannot open it.
bool setLogFile(const std::string& path);
// Turns stderr output off or on (on by default); file and captures are unaffected.
void setLogToStderr(bool on);

// Collects every line logged while it lives (nested captures all receive the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;  // some line contains text
    std::size_t count(std::string_view text) const;
    void clear();

private:
    friend void logLine(std::string_view);
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace engine
