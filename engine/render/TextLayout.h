// Where the letters of a text go in a bitmap font: line breaks, word wrap, alignment and line
// height. Pure arithmetic on the font's metrics, so labels, tests and the fuzzer share it.
//
// Units: font pixels times scale = the label's local units. The result's y axis points up,
// with 0 at the bottom of the content box, as in a node's local space.
//
// Rules:
// - One entry per character (code point) of the text, in order. "\n" starts a line and "\r"
//   is skipped; both have no glyph. A space is blank (no picture) but takes its advance.
//   A character the font lacks is marked missing and takes no room.
// - A glyph's quad sits at (pen + xoffset, line top + yoffset) with its width and height; the
//   pen then moves by xadvance plus the kerning of the pair with the next character.
// - With a maximum line width (> 0) lines wrap at spaces; a word wider than the line, or text
//   without spaces, wraps between characters. Spaces where a line wraps stay at its end.
// - Lines are lineHeight apart (the font's unless given). Content width is the dimensions'
//   width when given, else the widest line; content height the dimensions' height when given,
//   else lines x line height. Lines align left, centre or right in the content width (trailing
//   spaces do not count); the block aligns top, centre or bottom in the content height.
// Invalid UTF-8 reads as U+FFFD, one per bad byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class BitmapFont;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextLayoutOptions {
    float scale = 1;         // font pixels to label units
    float maxLineWidth = 0;  // label units; 0 = no wrapping
    Size dimensions;         // label units; 0 = follows the text
    float lineHeight = 0;    // font pixels; 0 = the font's
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

struct LetterPlacement {
    char32_t codePoint = 0;
    enum class Kind { Glyph, Blank, LineBreak, Skipped, Missing } kind = Kind::Glyph;
    int line = 0;
    Vec2 centre;  // label units
    Size size;    // label units (the glyph's quad)
};

struct TextLayoutResult {
    std::vector<LetterPlacement> letters;
    int lineCount = 0;
    Size contentSize;
};

class TextLayout {
public:
    static TextLayoutResult layout(const BitmapFont& font, const std::u32string& text,
                                   const TextLayoutOptions& options);
    static std::u32string decodeUtf8(std::string_view text);
};

}  // namespace engine
