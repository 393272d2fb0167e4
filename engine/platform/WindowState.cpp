/*
 * Converts the window state to and from a small text file. load() reads the whole file and passes
 * it to parse(), which starts from the defaults and overrides them with each valid line; save()
 * writes the text from format() to a temporary file and renames it into place.
 */
#include "engine/platform/WindowState.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Reads one word as a decimal number within lo to hi, leaving out untouched on failure.
bool readInt(std::istringstream& in, int lo, int hi, int& out) {
    std::string word;
    if (!(in >> word)) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error must be
    // wiped first.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number: "12px" stops at 'p' and is refused.
    if (errno || end == word.c_str() || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

WindowState WindowState::parse(const std::string& text) {
    WindowState s;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string name;
        in >> name;
        int a = 0, b = 0;
        if (name == "size") {
            // Both numbers are read before either is stored, so "size 800 abc" changes nothing. A
            // later valid line replaces an earlier one.
            if (readInt(in, kMinSide, kMaxSide, a) && readInt(in, kMinSide, kMaxSide, b)) {
                s.width = a;
                s.height = b;
            }
        } else if (name == "position") {
            // Far off any screen is a damaged file, not a place to open the window.
            if (readInt(in, -kMaxSide, kMaxSide, a) && readInt(in, -kMaxSide, kMaxSide, b)) {
                s.x = a;
                s.y = b;
            }
        } else if (name == "fullscreen") {
            if (readInt(in, 0, 1, a)) s.fullscreen = a == 1;
        }
    }
    return s;
}

std::string WindowState::format() const {
    std::ostringstream out;
    if (hasSize()) out << "size " << width << ' ' << height << '\n';
    // A position needs both coordinates, as parse() only accepts them in pairs.
    if (x && y) out << "position " << *x << ' ' << *y << '\n';
    out << "fullscreen " << (fullscreen ? 1 : 0) << '\n';
    return out.str();
}

WindowState WindowState::load(const std::string& folder) {
    std::ifstream in(folder + kFileName, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

bool WindowState::save(const std::string& folder) const {
    const std::string path = folder + kFileName, temp = path + ".tmp";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << format();
        // Flushing brings out write errors still held in the buffer, and a file that failed to
        // open fails here too.
        if (!out.flush()) {
            log("window state: cannot write \"%s\"", temp.c_str());
            return false;
        }
    }
    // A rename, so a kill mid-write leaves the last good file.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        log("window state: cannot replace \"%s\"", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
