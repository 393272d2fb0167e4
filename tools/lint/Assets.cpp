/*
 * Checks the names that content uses against the real files and reports what is missing or
 * unreadable. A name is resolved through the roots in order, and a missing one is excused by the
 * manifest patterns, so roots and manifest must be in place before the checks run. Files that
 * exist are read by the engine's own code inside an EngineReaders scope, whose captured log
 * supplies the reason for an error. Sheets, pictures and the font are read on first use and their
 * results kept in maps. Texts are collected first and compared with the font at the end by
 * checkGlyphs.
 */
#include "tools/lint/Assets.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Utf8.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

namespace lint {

namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder of that name
// does not.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// False only when the file cannot be opened; an empty file gives true and an empty text.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Judges the text of the name alone, one path part at a time: "a/../b" is refused although it
// would end up inside, while "a/..b" passes because the part is not exactly "..". An empty or
// absolute name is refused too.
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

// "fonts/a.fnt" gives "fonts", without the slash that folderOf keeps. A name with no folder gives
// "", which folderExists then takes as the root itself.
std::string parentFolder(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

// Decodes UTF-8; an invalid byte becomes U+FFFD so the check names it rather than skips it.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, then appends six bits per following byte. For C3 A9
        // the mask is 0x1F: 0x03 shifted by six, joined with 0x29, gives U+00E9.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string utf8(char32_t cp) { return engine::utf8Of(cp); }

// The engine's readers over the linter's roots, their log lines kept for the report and off the
// terminal.
class EngineReaders {
public:
    // The file lookup is the engine's shared instance, so its search paths are saved before they
    // are replaced and put back by the destructor. Two of these must not overlap: the destructor
    // turns terminal logging on without regard to an outer instance that still wants it off.
    // Callers therefore close one scope before calling undecodable, which opens its own.
    explicit EngineReaders(const std::vector<std::string>& roots)
        : _files(engine::FileUtils::getInstance()), _saved(_files.getSearchPaths()) {
        _files.setSearchPaths(roots);
        engine::setLogToStderr(false);
    }
    ~EngineReaders() {
        engine::setLogToStderr(true);
        _files.setSearchPaths(_saved);
    }
    EngineReaders(const EngineReaders&) = delete;
    EngineReaders& operator=(const EngineReaders&) = delete;

    std::vector<std::string> lines() const { return _capture.lines(); }
    // The first line, without the "NAME:" the readers start it with.
    std::string why(const std::string& name, const std::string& otherwise) const {
        // With name "a.plist", the line "a.plist:0: not closed" is cut to "0: not closed" and then
        // to "not closed". A line number other than 0 is kept.
        std::vector<std::string> l = _capture.lines();
        if (l.empty()) return otherwise;
        std::string w = l.front();
        if (w.rfind(name + ":", 0) == 0) w = w.substr(name.size() + 1);
        while (!w.empty() && w[0] == ' ') w.erase(0, 1);
        if (w.rfind("0: ", 0) == 0) w.erase(0, 3);  // about the whole file, not a line
        return w;
    }

private:
    engine::FileUtils& _files;
    std::vector<std::string> _saved;
    engine::LogCapture _capture;
};

std::string folderOf(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

}  // namespace

// The trailing slash lets root and name be joined by plain concatenation. An empty root stays
// empty, so its names are relative to the working directory.
Assets::Assets(std::vector<std::string> roots) : _roots(std::move(roots)) {
    for (std::string& r : _roots)
        if (!r.empty() && r.back() != '/') r += '/';
}

// The first root wins when several hold the name. A name that leaves the tree also gives "", so a
// caller that wants a separate message for it must test leavesTree first, as checkPicture does.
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
    // Builds a regular expression piece by piece: "hero_%02d.png" becomes "hero_[0-9]{2,}\.png",
    // which matches hero_07.png and hero_123.png but not hero_7.png. Each branch advances i by one
    // less than its placeholder's length, as the loop adds the last step.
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
            // Characters with a meaning in regular expressions are escaped, so the dot in ".png"
            // matches only a dot.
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
        // A row is a kind, a name and then free words, split at white space. Blank lines, "#"
        // lines and rows without a name are skipped.
        if (!(words >> kind) || kind[0] == '#' || !(words >> name)) continue;
        bool excused = false;
        while (words >> word) excused = excused || word == "later" || word == "optional";
        // Only excused rows are kept, so a name absent from _pending is simply reported when
        // missing. The mark may stand anywhere after the name.
        if (excused && (kind == "file" || kind == "frame")) _pending.push_back({kind, namePattern(name)});
    }
}

// The pattern must match the whole name: "a.png" does not excuse "ui/a.png".
bool Assets::pending(const std::string& kind, const std::string& name) const {
    for (const Pending& p : _pending)
        if (p.kind == kind && std::regex_match(name, p.pattern)) return true;
    return false;
}

// Meant for a name already found missing, since it does not look for the file itself. A name that
// leaves the tree is expected whatever the manifest says.
bool Assets::expectsFile(const std::string& name) const {
    return leavesTree(name) || (folderExists(parentFolder(name)) && !pending("file", name));
}

void Assets::checkPicture(Report& report, const std::string& file, const std::string& path,
                          const std::string& picture) {
    if (leavesTree(picture)) {
        report.error(file, path, "picture \"" + picture + "\" must be a path inside the resources");
        return;
    }
    // No folder means that art has not arrived yet, so nothing is reported. This has to come
    // before the lookup, which could not tell the two cases apart.
    if (!folderExists(parentFolder(picture))) return;
    std::string full = find(picture);
    if (full.empty()) {
        if (!pending("file", picture)) report.error(file, path, "no picture \"" + picture + "\"");
        return;
    }
    // A character's picture is a sheet of its frames: the sheet and its own picture are read.
    if (picture.size() > 6 && picture.compare(picture.size() - 6, 6, ".plist") == 0) {
        // The returned names are not needed here; the call is made for its errors, which are filed
        // under the sheet and not under the content that names it.
        sheetFrames(report, picture);
        return;
    }
    if (const std::string* why = undecodable(picture, full))
        report.error(file, path, "picture \"" + picture + "\" does not decode: " + *why);
}

// Results are keyed by full path, and an empty optional records a picture that decodes. The
// returned pointer refers into _decoded and stays valid when later pictures are added, because map
// entries do not move.
const std::string* Assets::undecodable(const std::string& picture, const std::string& full) {
    auto it = _decoded.find(full);
    if (it == _decoded.end()) {
        std::string text;
        std::optional<std::string> why;
        if (!readText(full, text)) {
            why = "cannot be read";
        } else {
            EngineReaders readers(_roots);
            SDL_Surface* surface = engine::Image::decode(std::vector<std::uint8_t>(text.begin(), text.end()), picture);
            if (surface) {
                SDL_FreeSurface(surface);
            } else {
                why = readers.why(picture, "not a picture");
                // "Image: "NAME" does not decode: reason" says the name again.
                std::size_t colon = why->rfind(": ");
                // Keeps what follows the last ": ", so a reason that itself contains one is
                // shortened to its final part.
                if (colon != std::string::npos) why = why->substr(colon + 2);
            }
        }
        it = _decoded.emplace(full, std::move(why)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Only the presence of the file is tested; its contents are not read.
void Assets::checkSound(Report& report, const std::string& file, const std::string& path, const std::string& sound) {
    if (!folderExists(parentFolder(sound))) return;
    if (find(sound).empty() && !pending("file", sound)) report.error(file, path, "no sound \"" + sound + "\"");
}

// fontGlyphs() has to run first because it also fills _advances. Characters without a glyph add
// nothing: advances of 10 and 12 around an unknown letter give 22.
std::optional<float> Assets::textWidth(const std::string& line) {
    if (!fontGlyphs()) return std::nullopt;
    float width = 0;
    for (char32_t cp : codePoints(line)) {
        auto it = _advances.find(cp);
        if (it != _advances.end()) width += static_cast<float>(it->second);
    }
    return width;
}

const std::set<std::string>* Assets::sheetFrames(Report& report, const std::string& sheet) {
    auto it = _sheets.find(sheet);
    if (it != _sheets.end()) return it->second ? &*it->second : nullptr;
    // The empty entry goes in before any reading, so a sheet that is missing or does not parse is
    // remembered as such: later calls return null without a second error.
    it = _sheets.emplace(sheet, std::nullopt).first;
    std::string full = find(sheet), text;
    if (full.empty() || !readText(full, text)) return nullptr;

    engine::Value root;
    {
        // This scope ends before the picture is decoded below, because undecodable opens readers
        // of its own.
        EngineReaders readers(_roots);
        root = engine::PropertyList::parse(text, sheet);
        if (root.getType() != engine::Value::Type::MAP) {
            report.error(sheet, "(file)", "cannot be read: " + readers.why(sheet, "not a dict"));
            return nullptr;
        }
    }
    std::set<std::string> names;
    for (const auto& [name, value] : root["frames"].asValueMap()) names.insert(name);
    // Stored before the picture is examined, so frame names can still be checked when the sheet's
    // picture is missing or bad.
    it->second = std::move(names);

    // Its picture, named as the engine names it.
    const engine::Value& meta = root["metadata"];
    std::string picture = folderOf(sheet) + meta["textureFileName"].asString();
    // Falls back from textureFileName to realTextureFileName and then to the sheet's own name:
    // "ui/menu.plist" gives "ui/menu.png".
    if (meta["textureFileName"].asString().empty())
        picture = meta["realTextureFileName"].asString().empty()
                      ? sheet.substr(0, sheet.rfind('.')) + ".png"
                      : folderOf(sheet) + meta["realTextureFileName"].asString();
    std::string picturePath = find(picture);
    if (picturePath.empty()) {
        report.error(sheet, "metadata", "no picture \"" + picture + "\" for the sheet: none of its frames shows");
        return &*it->second;
    }
    if (const std::string* why = undecodable(picture, picturePath)) {
        report.error(sheet, "metadata", "picture \"" + picture + "\" does not decode: " + *why);
        return &*it->second;
    }
    // The engine's own reading of the frames: each one it skips, or the whole sheet it refuses.
    EngineReaders readers(_roots);
    auto& cache = engine::SpriteFrameCache::getInstance();
    // Emptied before the load so that frames of an earlier sheet cannot affect this one, and again
    // afterwards so that none are left for the next.
    cache.removeSpriteFrames();
    cache.addSpriteFramesWithFile(sheet);
    // Asked before the cache is emptied again, as the answer decides below which log lines count.
    bool loaded = cache.isSpriteFramesWithFileLoaded(sheet);
    cache.removeSpriteFrames();
    engine::AutoreleasePool::getInstance().clear();
    // Each line is a copy because its prefixes are cut off in place: "SpriteFrameCache:
    // ui/a.plist: frame x" becomes "frame x".
    for (std::string line : readers.lines()) {
        for (const std::string& prefix : {std::string("SpriteFrameCache: "), sheet + ": "})
            if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
        // For a sheet that loaded, only lines about a skipped frame are errors; for one that was
        // refused, every captured line is reported.
        if (line.rfind("frame ", 0) == 0 || !loaded) report.error(sheet, "frames", line);
    }
    return &*it->second;
}

void Assets::checkFrame(Report& report, const std::string& file, const std::string& path, const std::string& sheet,
                        const std::string& frame) {
    // Null means that the sheet is absent or did not parse. Neither is this frame's fault, so
    // nothing is added here.
    const std::set<std::string>* frames = sheetFrames(report, sheet);
    if (frames && !frames->count(frame) && !pending("frame", frame))
        report.error(file, path, "no frame \"" + frame + "\" in " + sheet);
}

void Assets::addText(const std::string& file, const std::string& path, const std::string& text) {
    _texts.push_back({file, path, text});
}

const std::set<char32_t>* Assets::fontGlyphs() {
    // The outer optional is empty until the first call; an empty inner one means that the font was
    // missing or did not parse.
    if (_glyphs) return *_glyphs ? &**_glyphs : nullptr;
    // Set before the attempt, so a font that is missing or does not parse is not read again and
    // its error is not recorded twice.
    _glyphs.emplace();
    std::string full = find(kFont), text;
    if (full.empty() || !readText(full, text)) return nullptr;
    engine::RefPtr<engine::BitmapFont> font;
    {
        // The game rejects a font with one bad line, and every label is then empty.
        EngineReaders readers(_roots);
        font = engine::BitmapFont::parse(text, kFont);
        if (!font) {
            _fontErrors.emplace_back("(file)", "cannot be read: " + readers.why(kFont, "not a bitmap font") +
                                                   " (every label would be empty)");
            return nullptr;
        }
    }
    // The loop carries on past a bad page so that each faulty one is recorded, and the flag then
    // holds back the full load, which would complain about the same page again.
    bool pagesOk = true;
    for (const auto& [id, file] : font->getPageFiles()) {
        std::string picture = folderOf(kFont) + file;
        std::string where = "page " + std::to_string(id);
        std::string picturePath = find(picture);
        if (picturePath.empty()) {
            _fontErrors.emplace_back(where, "no picture \"" + picture + "\" (every label would be empty)");
            pagesOk = false;
        } else if (const std::string* why = undecodable(picture, picturePath)) {
            _fontErrors.emplace_back(where, "picture \"" + picture + "\" does not decode: " + *why);
            pagesOk = false;
        }
    }
    if (pagesOk) {
        // The pages against the glyphs, as the game loads them.
        EngineReaders readers(_roots);
        // Purged first so that load() really reads the files, and once more below so that the
        // linter's font does not stay in the engine's cache.
        engine::BitmapFont::purgeCache();
        if (!engine::BitmapFont::load(kFont)) {
            _fontErrors.emplace_back("(file)", readers.why(kFont, "does not load") + " (every label would be empty)");
            pagesOk = false;
        }
        engine::BitmapFont::purgeCache();
    }
    std::set<char32_t> ids;
    // Glyphs are looked up by character, so the whole Unicode range up to 0x10FFFF is probed. The
    // same pass notes the advances that textWidth adds up.
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        if (const engine::BMFontGlyph* g = font->getGlyph(cp)) {
            ids.insert(cp);
            _advances[cp] = g->xadvance;
        }
    }
    *_glyphs = std::move(ids);
    return pagesOk ? &**_glyphs : nullptr;
}

// To be called once, after the last addText. fontGlyphs() comes first because it may add to
// _fontErrors, and those are reported before the early return, so an unusable font is still
// explained.
void Assets::checkGlyphs(Report& report) {
    const std::set<char32_t>* glyphs = fontGlyphs();
    for (const auto& [where, what] : _fontErrors) report.error(kFont, where, what);
    if (!glyphs) return;
    for (const ShownText& t : _texts) {
        // A set, so a character repeated in the text is listed once, and the list is in code point
        // order.
        std::set<char32_t> missing;
        for (char32_t cp : codePoints(t.text))
            if (cp != '\n' && cp != '\r' && !glyphs->count(cp)) missing.insert(cp);
        if (missing.empty()) continue;
        std::string list;
        for (char32_t cp : missing) {
            char code[16];
            // At least four digits: U+00E9, but U+1F600. The longest form, U+10FFFF, fits well
            // within the buffer.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            if (!list.empty()) list += ", ";
            list += "\"" + utf8(cp) + "\" (" + code + ")";
        }
        report.error(t.file, t.path,
                     (missing.size() == 1 ? "character " : "characters ") + list +
                         (missing.size() == 1 ? " is" : " are") + " not in the font " + kFont);
    }
}

}  // namespace lint
