/*
 * Keeps the record of the last run as tab-separated lines below a version header. load and save
 * must agree on the field order, and ids, hashes and paths must contain no tab or line break,
 * since fields are written as they are.
 */
#include "tools/assets/BuildState.h"

#include <sstream>

#include "tools/assets/FileUtil.h"

namespace assets {

namespace {
// Change this whenever the line format changes: load ignores a file with another header, which
// leaves the state empty.
constexpr const char* kHeader = "orvane-assets-state 1";

// Empty fields are kept, so positions stay fixed; a line without tabs gives one field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}
}  // namespace

void BuildState::load(const std::filesystem::path& file) {
    sources.clear();
    jobs.clear();
    auto text = readFile(file);
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return;
    while (std::getline(in, line)) {
        auto f = splitTabs(line);
        if (f.size() == 5 && f[0] == "src") {
            Source s;
            try {
                s.size = std::stoull(f[1]);
                // A line whose numbers do not parse is skipped, and only that source loses its
                // stamp.
                s.mtime = std::stoll(f[2]);
            } catch (...) { continue; }
            s.hash = f[3];
            sources[f[4]] = s;
        } else if (f.size() >= 3 && f[0] == "job") {
            Job j;
            j.hash = f[2];
            // With exactly three fields the job is kept with no outputs.
            j.outputs.assign(f.begin() + 3, f.end());
            jobs[f[1]] = j;
        }
    }
}

bool BuildState::save(const std::filesystem::path& file, std::string& error) const {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [path, s] : sources)
        out += "src\t" + std::to_string(s.size) + "\t" + std::to_string(s.mtime) + "\t" + s.hash + "\t" + path + "\n";
    for (const auto& [id, j] : jobs) {
        out += "job\t" + id + "\t" + j.hash;
        for (const std::string& o : j.outputs) out += "\t" + o;
        out += "\n";
    }
    return writeFileAtomic(file, out, error);
}

}  // namespace assets
