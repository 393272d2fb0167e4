/*
 * Turns the text of a font file into glyph, kerning and page tables, then attaches the page
 * textures. nextLine cuts the text into lines, FontLine splits a line into its tag and pairs, and
 * the reader for that tag checks the numbers before parse() stores them. Checks that need the
 * whole font wait for the last line, since a glyph may come before its page. load() runs parse()
 * and then loadPages(), and caches the font only when both succeed.
 */
#include "engine/render/BitmapFont.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Generous bounds: no real font comes near them, and they keep layout arithmetic far from
// overflow.
constexpr long kMaxMagnitude = 1 << 20;
// The last Unicode code point. It fits in 21 bits, so two of them pack into one 64-bit kerning
// key.
constexpr long kMaxCodePoint = 0x10FFFF;

// Both views point into the text being parsed, so a value that must outlive it is copied into a
// std::string.
struct Pair {
    std::string_view key, value;
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Splits "tag key=value key="quoted value" ..." into the tag and its pairs.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs, std::string& error) {
    // For example, info face="My Font" size=32 gives the tag info and the pairs face, My Font and
    // size, 32. A blank line gives an empty tag, no pairs and true; parse() passes over it.
    std::size_t i = 0, n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    std::size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    tag = line.substr(start, i - start);
    pairs.clear();
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        std::size_t ks = i;
        while (i < n && line[i] != '=' && !isSpace(line[i])) ++i;
        // A key has to touch its equals sign: "id =65" stops at the space after id and fails.
        if (i >= n || line[i] != '=') {
            error = "expected key=value, got \"" + std::string(line.substr(ks, i - ks)) + "\"";
            return false;
        }
        std::string_view key = line.substr(ks, i - ks);
        if (key.empty()) {
            error = "a value without a key";
            return false;
        }
        ++i;
        std::string_view value;
        if (i < n && line[i] == '"') {
            // There are no escapes: the next quote ends the string, whatever stands before it.
            std::size_t vs = ++i;
            while (i < n && line[i] != '"') ++i;
            if (i >= n) {
                error = "unterminated string for " + std::string(key);
                return false;
            }
            value = line.substr(vs, i - vs);
            ++i;
            // Without this check, a="b"c=1 would pass as two pairs with no space between them.
            if (i < n && !isSpace(line[i])) {
                error = "text after the closing quote of " + std::string(key);
                return false;
            }
        } else {
            std::size_t vs = i;
            while (i < n && !isSpace(line[i])) ++i;
            // The value may be empty, as in id=, which readInt() then refuses.
            value = line.substr(vs, i - vs);
        }
        pairs.push_back({key, value});
    }
    return true;
}

// Writes out only on success. The bounds passed in by the readers all fit in an int, which is what
// makes their later casts lossless.
bool readInt(std::string_view text, long lo, long hi, long& out) {
    if (text.empty() || text.size() > 20) return false;
    // strtol needs a terminated string, which a view into the text is not.
    std::string s(text);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would fail a good
    // number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // end must reach the end of the copy, so 12px is refused rather than read as 12.
    if (errno == ERANGE || end != s.c_str() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The next line of the text from pos, without its "\r" and, on the first line, without a UTF-8
// byte order mark. False after the last line (a text ending in "\n" has an empty last line).
bool nextLine(std::string_view text, std::size_t& pos, int& lineNo, std::string_view& line) {
    // For the text "a\n", of size 2, the calls give "a" and pos 2, then an empty line and pos 3,
    // then false.
    if (pos > text.size()) return false;
    std::size_t nl = text.find('\n', pos);
    line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1 && line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    return true;
}

// One line's tag and pairs, with typed readers. A reader that fails leaves what went wrong,
// naming the tag and key, in error.
struct FontLine {
    std::string_view tag;
    std::vector<Pair> pairs;
    std::string error;

    bool split(std::string_view line) { return splitLine(line, tag, pairs, error); }

    // Every pair with the key must read; the last one gives out.
    bool number(std::string_view key, long lo, long hi, long& out, bool& present) {
        // An absent key is no failure here: out keeps the caller's default and present stays
        // false, which lets required() and optional() share this loop.
        present = false;
        for (const auto& p : pairs) {
            if (p.key != key) continue;
            present = true;
            if (!readInt(p.value, lo, hi, out)) {
                error = std::string(tag) + ": " + std::string(key) + "=" + std::string(p.value) +
                        " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
        }
        return true;
    }
    bool required(std::string_view key, long lo, long hi, long& out) {
        bool present = false;
        if (!number(key, lo, hi, out, present)) return false;
        if (!present) {
            error = std::string(tag) + ": no " + std::string(key) + "=";
            return false;
        }
        return true;
    }
    bool optional(std::string_view key, long lo, long hi, long& out) {
        bool present = false;
        return number(key, lo, hi, out, present);
    }
    // The last value of the key, or empty.
    std::string text(std::string_view key) const {
        std::string out;
        for (const auto& p : pairs)
            if (p.key == key) out = std::string(p.value);
        return out;
    }
};

// One reader a tag: the values of its line, or false with the reason in l.error.
bool readInfo(FontLine& l, int& size, std::string& face) {
    long s = 0;
    if (!l.optional("size", -kMaxMagnitude, kMaxMagnitude, s)) return false;
    // A size of -24 is stored as 24. Without the key it is 0, for which Label leaves its letters
    // at scale 1.
    size = static_cast<int>(s < 0 ? -s : s);
    for (const auto& p : l.pairs)
        if (p.key == "face") face = std::string(p.value);
    return true;
}

bool readCommon(FontLine& l, int& lineHeight, int& base) {
    long lh = 0, b = 0;
    // The lower bound of 1 means that a font that parses never has a zero line height; base falls
    // back to 0.
    if (!l.required("lineHeight", 1, kMaxMagnitude, lh)) return false;
    if (!l.optional("base", -kMaxMagnitude, kMaxMagnitude, b)) return false;
    lineHeight = static_cast<int>(lh);
    base = static_cast<int>(b);
    return true;
}

bool readPage(FontLine& l, int& id, std::string& file) {
    long i = 0;
    // The same range as the page key of char lines, so any page a glyph can name can also be
    // listed.
    if (!l.required("id", 0, 255, i)) return false;
    id = static_cast<int>(i);
    file = l.text("file");
    if (file.empty()) {
        l.error = "page " + std::to_string(id) + " has no file";
        return false;
    }
    return true;
}

bool readChar(FontLine& l, char32_t& codePoint, BMFontGlyph& g) {
    // The required fields have no start value: the chain below stops at the first failure, and
    // only a full pass reaches the assignments. Missing offsets, advance and page count as 0.
    long id, x, y, w, h, xo = 0, yo = 0, xa = 0, page = 0;
    if (!l.required("id", 0, kMaxCodePoint, id) || !l.required("x", 0, kMaxMagnitude, x) ||
        !l.required("y", 0, kMaxMagnitude, y) || !l.required("width", 0, kMaxMagnitude, w) ||
        !l.required("height", 0, kMaxMagnitude, h) || !l.optional("xoffset", -kMaxMagnitude, kMaxMagnitude, xo) ||
        !l.optional("yoffset", -kMaxMagnitude, kMaxMagnitude, yo) ||
        !l.optional("xadvance", -kMaxMagnitude, kMaxMagnitude, xa) || !l.optional("page", 0, 255, page))
        return false;
    codePoint = static_cast<char32_t>(id);
    g.x = static_cast<int>(x);
    g.y = static_cast<int>(y);
    g.width = static_cast<int>(w);
    g.height = static_cast<int>(h);
    g.xoffset = static_cast<int>(xo);
    g.yoffset = static_cast<int>(yo);
    g.xadvance = static_cast<int>(xa);
    g.page = static_cast<int>(page);
    return true;
}

// pair is first << 32 | second, the key of the kerning table.
bool readKerning(FontLine& l, std::uint64_t& pair, int& amount) {
    long first, second, a;
    if (!l.required("first", 0, kMaxCodePoint, first) || !l.required("second", 0, kMaxCodePoint, second) ||
        !l.required("amount", -kMaxMagnitude, kMaxMagnitude, a))
        return false;
    // First 65 and second 86 give 65 * 2^32 + 86. getKerning() builds its key the same way, so the
    // two must change together.
    pair = (static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second);
    amount = static_cast<int>(a);
    return true;
}

// What is wrong when a glyph with a picture sits on a page the font does not list; empty when
// none does.
std::string glyphOnUnlistedPage(const std::unordered_map<char32_t, BMFontGlyph>& glyphs,
                                const std::unordered_map<int, std::string>& pageFiles) {
    for (const auto& [cp, g] : glyphs) {
        // A glyph without area, such as a space, may name an unlisted page: loadPages() skips it
        // and Label gives it a blank sprite, so its page is not looked up.
        if (!pageFiles.count(g.page) && (g.width > 0 && g.height > 0)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "glyph U+%04X is on page %d, which the font does not list",
                          static_cast<unsigned>(cp), g.page);
            return buf;
        }
    }
    return {};
}

// Keeps the slash so that a page's file name can be appended: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives an empty string.
std::string dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Built on first use and shared by load() and purgeCache(); its handles keep fonts alive between
// loads.
std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

}  // namespace

BitmapFont* BitmapFont::parse(std::string_view text, const std::string& name) {
    RefPtr<BitmapFont> font(new BitmapFont());
    font->release();  // the handle owns it now
    font->_name = name;
    bool haveCommon = false;
    FontLine line;
    int lineNo = 0;
    std::size_t pos = 0;
    std::string_view raw;

    // Holds lineNo by reference, so the log shows the line reached at the time of the failure.
    // After the null return the handle goes out of scope and the half-filled font with it.
    auto fail = [&](const std::string& what) -> BitmapFont* {
        log("%s:%d: %s", name.c_str(), lineNo, what.c_str());
        return nullptr;
    };

    while (nextLine(text, pos, lineNo, raw)) {
        // Each split clears the pairs of the line before, so one FontLine serves the whole text.
        if (!line.split(raw)) return fail(line.error);
        const std::string_view tag = line.tag;
        if (tag.empty()) continue;
        if (tag == "info") {
            if (!readInfo(line, font->_size, font->_face)) return fail(line.error);
        } else if (tag == "common") {
            if (!readCommon(line, font->_lineHeight, font->_base)) return fail(line.error);
            haveCommon = true;
        } else if (tag == "page") {
            int id = 0;
            std::string file;
            if (!readPage(line, id, file)) return fail(line.error);
            // emplace leaves the first entry alone and reports the clash, so a repeated page id
            // fails the font. A repeated char or kerning line simply replaces the earlier one.
            if (!font->_pageFiles.emplace(id, file).second)
                return fail("page " + std::to_string(id) + " is given twice");
        } else if (tag == "char") {
            char32_t cp = 0;
            BMFontGlyph g;
            if (!readChar(line, cp, g)) return fail(line.error);
            font->_glyphs[cp] = g;
        } else if (tag == "kerning") {
            std::uint64_t pair = 0;
            int amount = 0;
            if (!readKerning(line, pair, amount)) return fail(line.error);
            font->_kerning[pair] = amount;
        } else if (tag == "chars" || tag == "kernings") {
            // Counts only; the lines themselves are what counts.
        } else {
            log("%s:%d: unknown line \"%s\" skipped", name.c_str(), lineNo, std::string(tag).c_str());
        }
    }
    lineNo = 0;
    if (!haveCommon) return fail("no \"common\" line (line height)");
    if (std::string wrong = glyphOnUnlistedPage(font->_glyphs, font->_pageFiles); !wrong.empty()) return fail(wrong);
    // The extra reference offsets the one the handle drops on return and is handed to the
    // autorelease pool, so a caller that wants to keep the font must retain it.
    font->retain();
    font->autorelease();
    return font.get();
}

// Pages come first because the glyph loop compares against the real texture sizes. A false return
// can leave some pages filled in; load() then does not cache the font.
bool BitmapFont::loadPages(const std::string& fntFile) {
    std::string dir = dirOf(fntFile);
    for (const auto& [id, file] : _pageFiles) {
        Texture2D* t = TextureCache::getInstance().addImage(dir + file);
        if (!t) {
            log("%s: page %d: picture \"%s\" does not load", fntFile.c_str(), id, (dir + file).c_str());
            return false;
        }
        _pages[id] = t;
    }
    for (const auto& [cp, g] : _glyphs) {
        if (g.width <= 0 || g.height <= 0) continue;
        // parse() has checked that each glyph with an area is on a listed page, and the loop above
        // has loaded every listed page, so this lookup finds a texture.
        Texture2D* t = _pages[g.page].get();
        // An edge that touches the border fits: on a page 256 wide, x 246 with width 10 passes and
        // x 250 does not. kMaxMagnitude keeps each sum at 2^21 or less.
        if (g.x + g.width > t->getPixelsWide() || g.y + g.height > t->getPixelsHigh()) {
            log("%s: glyph U+%04X (%d,%d %dx%d) lies outside page %d (%d x %d)", fntFile.c_str(),
                static_cast<unsigned>(cp), g.x, g.y, g.width, g.height, g.page, t->getPixelsWide(), t->getPixelsHigh());
            return false;
        }
    }
    return true;
}

BitmapFont* BitmapFont::load(const std::string& fntFile) {
    auto& fu = FileUtils::getInstance();
    std::string path = fu.fullPathForFilename(fntFile);
    if (path.empty()) {
        log("BitmapFont: no font file \"%s\"", fntFile.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    // The key is the resolved path, so two names that lead to the same file share one font, which
    // keeps the name it was first loaded by.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    if (fu.hasFailed(path)) return nullptr;  // logged when it first failed
    std::string text = fu.getStringFromFile(path);
    BitmapFont* font = parse(text, fntFile);
    if (!font || !font->loadPages(fntFile)) {
        // Covers a failed parse as well as a failed page, so a broken font is not read again on
        // every request.
        fu.rememberFailure(path);
        return nullptr;
    }
    // The entry holds its own reference, so the font outlives the autorelease pool.
    cache[path] = font;
    return font;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

// The result points into the font's own table, so it must not be used after the font is gone.
const BMFontGlyph* BitmapFont::getGlyph(char32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::getKerning(char32_t first, char32_t second) const {
    if (_kerning.empty()) return 0;
    auto it = _kerning.find((static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second));
    return it == _kerning.end() ? 0 : it->second;
}

Texture2D* BitmapFont::getPageTexture(int page) const {
    auto it = _pages.find(page);
    return it == _pages.end() ? nullptr : it->second.get();
}

}  // namespace engine
