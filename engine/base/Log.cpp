/*
 * Formats a message and hands the line to stderr, a log file and the live captures, whichever are
 * in use. These targets share one mutex, held for the whole line so that lines from different
 * threads do not mix.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
struct Sinks {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    std::vector<LogCapture*> captures;
};
// Built on first use, so logging also works from the constructors of other static objects.
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line so that the file is complete up to the last line if the process
        // crashes.
        std::fflush(s.file);
    }
    for (LogCapture* c : s.captures) {
        // Lock order is the sinks first, then the capture; the reading methods of LogCapture take
        // only their own mutex, so the two cannot deadlock.
        std::lock_guard l2(c->_mutex);
        c->_lines.emplace_back(line);
    }
}

void log(const char* format, ...) {
    char stack[512];
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    // The first vsnprintf uses up ap, so a second pass for a long line needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(stack, sizeof stack, format, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        logLine(format);
        return;
    }
    // n leaves out the terminating zero, so 511 characters fit the buffer and 512 take the second
    // pass.
    if (static_cast<std::size_t>(n) < sizeof stack) {
        va_end(ap2);
        logLine(std::string_view(stack, static_cast<std::size_t>(n)));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, ap2);
    va_end(ap2);
    big.resize(static_cast<std::size_t>(n));
    logLine(big);
}

bool setLogFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    {
        Sinks& s = sinks();
        std::lock_guard lock(s.mutex);
        if (f) {
            if (s.file) std::fclose(s.file);
            s.file = f;
        }
    }
    // Logged after the lock is released, since log() takes the same mutex. On failure the earlier
    // file stays in use.
    if (!f) log("log: cannot open log file \"%s\"", path.c_str());
    return f != nullptr;
}

void setLogToStderr(bool on) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

LogCapture::LogCapture() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

// Taking the sinks' mutex makes this wait for a line being delivered, so logLine never writes to a
// destroyed capture.
LogCapture::~LogCapture() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard l(_mutex);
    return _lines;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

std::size_t LogCapture::count(std::string_view text) const {
    std::lock_guard l(_mutex);
    return static_cast<std::size_t>(std::count_if(
        _lines.begin(), _lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void LogCapture::clear() {
    std::lock_guard l(_mutex);
    _lines.clear();
}

}  // namespace engine
