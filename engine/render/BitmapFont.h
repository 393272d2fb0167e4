// A bitmap font in the BMFont text format: "info", "common", "page", "chars", "char",
// "kernings" and "kerning" lines of key=value pairs (strings in double quotes).
//
// parse() reads the text alone (no files), load() also loads the page pictures next to the
// .fnt file through the texture cache and keeps the font for later loads of the same file.
// A malformed font gives null and one log line "NAME:LINE: what": a line that is not key=value
// pairs, a number that does not read or is out of range, no "common" line or a line height
// below 1, a page without a file or given twice, a glyph on a page that does not exist or
// outside its page's picture, a page picture that does not load (load() remembers the failure
// for the session: later loads give null without logging). Unknown tags are logged and
// skipped; unknown keys are ignored. "count=" values are not trusted.
//
// Retains its page textures. Main thread only for load(); parse() is pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BitmapFont : public Ref {
public:
    static BitmapFont* parse(std::string_view text, const std::string& name);
    static BitmapFont* load(const std::string& fntFile);
    // Forgets the fonts kept by load() (fonts in use stay valid).
    static void purgeCache();

    const std::string& getName() const { return _name; }
    const std::string& getFace() const { return _face; }
    // The size the font was made at (absolute value of info size; 0 when not given).
    int getFontSize() const { return _size; }
    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    // Null when the font has no glyph for the code point.
    const BMFontGlyph* getGlyph(char32_t codePoint) const;
    // The extra advance when second follows first (0 when the pair is not listed).
    int getKerning(char32_t first, char32_t second) const;
    std::size_t glyphCount() const { return _glyphs.size(); }
    // Page files as written in the font (relative to it), by page id.
    const std::unordered_map<int, std::string>& getPageFiles() const { return _pageFiles; }
    // The loaded picture of a page (after load()), or null.
    Texture2D* getPageTexture(int page) const;

private:
    BitmapFont() = default;
    bool loadPages(const std::string& fntFile);

    std::string _name, _face;
    int _size = 0, _lineHeight = 0, _base = 0;
    std::unordered_map<char32_t, BMFontGlyph> _glyphs;
    std::unordered_map<std::uint64_t, int> _kerning;
    std::unordered_map<int, std::string> _pageFiles;
    std::unordered_map<int, RefPtr<Texture2D>> _pages;
};

}  // namespace engine
