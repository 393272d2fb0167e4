/*
 * Reads, writes and lists files, reporting trouble through return values. writeFileAtomic fills a
 * file named by tempSibling and renames it over the target; those names start with a dot, which is
 * how listFiles passes over leftovers of a killed run.
 */
#include "tools/assets/FileUtil.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace assets {

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets a failure bit on ss only, so it gives an empty string and not nullopt.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

fs::path tempSibling(const fs::path& path) {
    // The process id separates concurrent runs, the counter the calls within one: x.png becomes
    // .x.png.tmp123-0.
    static std::atomic<unsigned> counter{0};
    return path.parent_path() / ("." + path.filename().string() + ".tmp" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1)));
}

bool writeFileAtomic(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // The result is not examined here; a folder that could not be made shows up when the temporary
    // is opened.
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = tempSibling(path);
    {
        // The enclosing block closes the stream, flushing it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename into " + path.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::vector<std::string> listFiles(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        std::string name = it->path().filename().string();
        // Editor swap files and our own temporaries are never sources.
        if (name.empty() || name[0] == '.' || endsWith(name, "~")) continue;
        out.push_back(rel);
    }
    // Directory order is unspecified; sorting gives the same list on every run.
    std::sort(out.begin(), out.end());
    return out;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace assets
