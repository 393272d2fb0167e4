/*
 * Keeps the problems in the order they were added and derives the rest from that list on demand:
 * the printed lines, the counts and the summary, so there is no counter to keep in step.
 */
#include "tools/lint/Report.h"

namespace lint {

std::string Report::Problem::line() const {
    std::string out = file + ": " + path + ": ";
    if (severity == Severity::Warning) out += "warning: ";
    return out + message;
}

void Report::error(const std::string& file, const std::string& path, const std::string& message) {
    _problems.push_back({Severity::Error, file, path, message});
}

void Report::warning(const std::string& file, const std::string& path, const std::string& message) {
    _problems.push_back({Severity::Warning, file, path, message});
}

std::vector<std::string> Report::lines() const {
    std::vector<std::string> out;
    out.reserve(_problems.size());
    for (const Problem& p : _problems) out.push_back(p.line());
    return out;
}

int Report::errorCount() const {
    int n = 0;
    // The comparison adds 1 for an error and 0 for a warning.
    for (const Problem& p : _problems) n += p.severity == Severity::Error;
    return n;
}

// With two severities, whatever is not an error is a warning.
int Report::warningCount() const { return static_cast<int>(_problems.size()) - errorCount(); }

std::string Report::summary() const {
    int e = errorCount(), w = warningCount();
    return std::to_string(e) + (e == 1 ? " error, " : " errors, ") + std::to_string(w) +
           (w == 1 ? " warning" : " warnings");
}

}  // namespace lint
