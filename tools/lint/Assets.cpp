#include "tools/lint/Assets.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Utf8.h"
#include "engine/io/PropertyList.h"

namespace lint {

namespace {

bool isFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool leavesTree(const std::string& name) {
    if (name.empty() || name[0] == '/') return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::string parentFolder(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

// Decodes UTF-8; an invalid byte becomes U+FFFD so the check names it rather than skips it.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string utf8(char32_t cp) { return engine::utf8Of(cp); }

}  // namespace

Assets::Assets(std::vector<std::string> roots) : _roots(std::move(roots)) {
    for (std::string& r : _roots)
        if (!r.empty() && r.back() != '/') r += '/';
}

std::string Assets::find(const std::string& name) const {
    if (leavesTree(name)) return "";
    for (const std::string& root : _roots)
        if (isFile(root + name)) return root + name;
    return "";
}

bool Assets::folderExists(const std::string& folder) const {
    for (const std::string& root : _roots)
        if (isFolder(root + folder)) return true;
    return false;
}

namespace {

// A manifest name as a pattern: "*" any text, "%s" one path part, "%d" / "%02d" a number.
std::regex namePattern(const std::string& name) {
    std::string re;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '*') {
            re += ".*";
        } else if (c == '%' && name.compare(i, 2, "%s") == 0) {
            re += "[^/]*";
            i += 1;
        } else if (c == '%' && name.compare(i, 2, "%d") == 0) {
            re += "-?[0-9]+";
            i += 1;
        } else if (c == '%' && name.compare(i, 4, "%02d") == 0) {
            re += "[0-9]{2,}";
            i += 3;
        } else {
            if (std::strchr(".^$|()[]{}+?\\", c)) re += '\\';
            re += c;
        }
    }
    return std::regex(re);
}

}  // namespace

void Assets::loadManifest(const std::string& path) {
    std::string text;
    if (!readText(path, text)) return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, name, word;
        if (!(words >> kind) || kind[0] == '#' || !(words >> name)) continue;
        bool excused = false;
        while (words >> word) excused = excused || word == "later" || word == "optional";
        if (excused && (kind == "file" || kind == "frame")) _pending.push_back({kind, namePattern(name)});
    }
}

bool Assets::pending(const std::string& kind, const std::string& name) const {
    for (const Pending& p : _pending)
        if (p.kind == kind && std::regex_match(name, p.pattern)) return true;
    return false;
}

bool Assets::expectsFile(const std::string& name) const {
    return leavesTree(name) || (folderExists(parentFolder(name)) && !pending("file", name));
}

void Assets::checkPicture(Report& report, const std::string& file, const std::string& path,
                          const std::string& picture) {
    if (leavesTree(picture)) {
        report.error(file, path, "picture \"" + picture + "\" must be a path inside the resources");
        return;
    }
    if (!folderExists(parentFolder(picture))) return;
    if (find(picture).empty() && !pending("file", picture)) report.error(file, path, "no picture \"" + picture + "\"");
}

void Assets::checkSound(Report& report, const std::string& file, const std::string& path, const std::string& sound) {
    if (!folderExists(parentFolder(sound))) return;
    if (find(sound).empty() && !pending("file", sound)) report.error(file, path, "no sound \"" + sound + "\"");
}

std::optional<float> Assets::textWidth(const std::string& line) {
    if (!fontGlyphs()) return std::nullopt;
    float width = 0;
    for (char32_t cp : codePoints(line)) {
        auto it = _advances.find(cp);
        if (it != _advances.end()) width += static_cast<float>(it->second);
    }
    return width;
}

const std::set<std::string>* Assets::sheetFrames(const std::string& sheet) {
    auto it = _sheets.find(sheet);
    if (it == _sheets.end()) {
        std::optional<std::set<std::string>> frames;
        std::string full = find(sheet);
        std::string text;
        if (!full.empty() && readText(full, text)) {
            engine::ValueMap root = engine::PropertyList::readMap(text, sheet);
            std::set<std::string> names;
            auto f = root.find("frames");
            if (f != root.end())
                for (const auto& [name, value] : f->second.asValueMap()) names.insert(name);
            frames = std::move(names);
        }
        it = _sheets.emplace(sheet, std::move(frames)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void Assets::checkFrame(Report& report, const std::string& file, const std::string& path, const std::string& sheet,
                        const std::string& frame) {
    const std::set<std::string>* frames = sheetFrames(sheet);
    if (frames && !frames->count(frame) && !pending("frame", frame)) report.error(file, path, "no frame \"" + frame + "\" in " + sheet);
}

void Assets::addText(const std::string& file, const std::string& path, const std::string& text) {
    _texts.push_back({file, path, text});
}

const std::set<char32_t>* Assets::fontGlyphs() {
    if (!_glyphs) {
        std::optional<std::set<char32_t>> glyphs;
        std::string full = find(kFont), text;
        if (!full.empty() && readText(full, text)) {
            std::set<char32_t> ids;
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                if (line.rfind("char ", 0) != 0) continue;
                std::size_t at = line.find(" id=");
                if (at == std::string::npos) continue;
                const auto id = static_cast<char32_t>(std::strtoul(line.c_str() + at + 4, nullptr, 10));
                ids.insert(id);
                std::size_t advance = line.find(" xadvance=");
                if (advance != std::string::npos)
                    _advances[id] = static_cast<int>(std::strtol(line.c_str() + advance + 10, nullptr, 10));
            }
            glyphs = std::move(ids);
        }
        _glyphs = std::move(glyphs);
    }
    return *_glyphs ? &**_glyphs : nullptr;
}

void Assets::checkGlyphs(Report& report) {
    const std::set<char32_t>* glyphs = fontGlyphs();
    if (!glyphs) return;
    for (const ShownText& t : _texts) {
        std::set<char32_t> missing;
        for (char32_t cp : codePoints(t.text))
            if (cp != '\n' && cp != '\r' && !glyphs->count(cp)) missing.insert(cp);
        if (missing.empty()) continue;
        std::string list;
        for (char32_t cp : missing) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            if (!list.empty()) list += ", ";
            list += "\"" + utf8(cp) + "\" (" + code + ")";
        }
        report.error(t.file, t.path, (missing.size() == 1 ? "character " : "characters ") + list +
                                         (missing.size() == 1 ? " is" : " are") + " not in the font " + kFont);
    }
}

}  // namespace lint
