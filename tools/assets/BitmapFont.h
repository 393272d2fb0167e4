// Renders a glyph set with FreeType into BMFont text format (one .fnt and its page PNGs):
// white glyphs on transparent, so labels tint them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/assets/GlyphSet.h"

namespace assets {

struct FontSettings {
    // OpenType or TrueType files: the first holds the look and the line metrics; a character it
    // lacks is taken from the next that has it (symbols such as arrows), on the same baseline.
    std::vector<std::string> fontFiles;
    int size = 40;    // pixels per em; the BMFont "size"
    int spacing = 2;  // gap between glyphs in a page
    int maxPage = 1024;
};

struct FontOutput {
    std::string fnt;                                         // the .fnt text
    std::vector<std::pair<std::string, std::string>> pages;  // file name, PNG bytes
};

class BitmapFont {
public:
    // pageBase is the page file name without "_N.png" (for example "orvaneFont"). Returns false
    // with one line per character the font lacks ("U+XXXX 'c' used by FILE") or another error.
    static bool build(const FontSettings& settings, const GlyphSet& glyphs, const std::string& pageBase,
                      FontOutput& out, std::vector<std::string>& errors);
};

}  // namespace assets
