/*
 * Turns UTF-8 into code points and sets them as lines of text in two passes. The first walks a pen
 * along the text in font pixels, choosing line breaks and recording each letter's line, kind and
 * pen position along with the line widths. The second needs the final line count and widest line
 * to size the box and align, so it has to run afterwards; it converts to label units with y up.
 * Letters, pen positions and text share one index.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/BitmapFont.h"

namespace engine {

std::u32string TextLayout::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid too.
        static const char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is consumed, so decoding picks up again at the very next byte. C0 80
            // gives code point 0, below the two-byte minimum of 80, and becomes two U+FFFD: one
            // for C0, one for the stray 80.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

// Pass 1: pen positions (font pixels), line numbers and line widths, one letter at a time.
class PenPass {
public:
    PenPass(const BitmapFont& font, const std::u32string& text, std::vector<LetterPlacement>& letters)
        : _font(font), _text(text), _letters(letters), _n(text.size()), _prev(text.size()) {
        penX.assign(_n, 0);
    }

    // maxWidth in font pixels; 0 = no wrapping.
    void run(float maxWidth) {
        std::size_t i = 0;
        while (i < _n) {
            char32_t c = _text[i];
            if (c == U'\n') {
                lineBreak(i);
                ++i;
            } else if (c == U' ' || c == U'\r' || maxWidth <= 0) {
                place(i);
                ++i;
            } else {
                i = placeWord(i, maxWidth);
            }
        }
    }

    const BMFontGlyph* glyphOf(std::size_t i) const {
        char32_t c = _text[i];
        if (c == U'\n' || c == U'\r') return nullptr;
        return _font.getGlyph(c);
    }

    std::vector<float> penX;
    std::vector<float> lineWidths = std::vector<float>(1, 0);
    int line = 0;

private:
    float advanceOf(std::size_t i) const {
        const BMFontGlyph* g = glyphOf(i);
        return g ? static_cast<float>(g->xadvance) : 0.0f;
    }

    void newLine() {
        ++line;
        lineWidths.push_back(0);
        _pen = 0;
        _lineHasContent = false;
        // Forgetting the last character keeps kerning from reaching across a line break.
        _prev = _n;
    }

    void lineBreak(std::size_t i) {
        LetterPlacement& lp = _letters[i];
        lp.codePoint = _text[i];
        lp.kind = LetterPlacement::Kind::LineBreak;
        lp.line = line;
        penX[i] = _pen;
        newLine();
    }

    void place(std::size_t i) {
        LetterPlacement& lp = _letters[i];
        lp.codePoint = _text[i];
        lp.line = line;
        const BMFontGlyph* g = glyphOf(i);
        if (!g) {
            lp.kind = (_text[i] == U'\r') ? LetterPlacement::Kind::Skipped : LetterPlacement::Kind::Missing;
            if (_text[i] == U' ') {
                lp.kind = LetterPlacement::Kind::Blank;  // a space the font lacks still has a (blank) letter
            }
            penX[i] = _pen;
            return;
        }
        // Kerning shifts this glyph, so it is added before the position is stored. Characters
        // without a glyph never become _prev, so the pair is this glyph and the last one on the
        // line.
        if (_prev != _n) _pen += static_cast<float>(_font.getKerning(_text[_prev], _text[i]));
        penX[i] = _pen;
        _pen += static_cast<float>(g->xadvance);
        _prev = i;
        if (_text[i] == U' ') {
            lp.kind = LetterPlacement::Kind::Blank;
        } else {
            lp.kind = LetterPlacement::Kind::Glyph;
            // Spaces move the pen but do not widen the line until a glyph follows: with letters of
            // 10 and spaces of 5, "ab " is 20 wide and "a b" is 25.
            lineWidths[static_cast<std::size_t>(line)] = _pen;
            _lineHasContent = true;
        }
    }

    // The word from i up to the next space or line break: on this line when it fits, else on a
    // new one; a word wider than a line wraps between its characters. Returns where it ends.
    std::size_t placeWord(std::size_t i, float maxWidth) {
        std::size_t end = i;
        float width = 0;
        while (end < _n && _text[end] != U' ' && _text[end] != U'\n') {
            width += advanceOf(end);
            ++end;
        }
        // With a limit of 100, a pen at 70 and a word of 40, the sum of 110 is too wide and the
        // word moves down. A line holding only spaces is not left this way.
        if (_lineHasContent && _pen + width > maxWidth) newLine();
        if (width <= maxWidth || _pen + width <= maxWidth) {
            for (std::size_t k = i; k < end; ++k) place(k);
        } else {
            // Twelve characters of 10 with a limit of 100 split into ten and two. Requiring
            // content before a break puts at least one character on each line, even when its
            // advance alone exceeds the limit.
            for (std::size_t k = i; k < end; ++k) {
                float adv = advanceOf(k);
                if (_pen > 0 && _lineHasContent && _pen + adv > maxWidth) newLine();
                place(k);
            }
        }
        return end;
    }

    const BitmapFont& _font;
    const std::u32string& _text;
    std::vector<LetterPlacement>& _letters;
    const std::size_t _n;
    float _pen = 0;
    bool _lineHasContent = false;
    std::size_t _prev;  // previous character on this line with a glyph, for kerning; _n = none
};

// Pass 2: the content box, then each letter's centre and size in label units (y up).
void placeInBox(const PenPass& pens, const TextLayoutOptions& o, float scale, float lineHeight, TextLayoutResult& r) {
    // The sums run in font pixels: given dimensions are divided by the scale here and the results
    // multiplied back at the end.
    float widest = 0;
    for (float w : pens.lineWidths) widest = std::max(widest, w);
    float contentW = o.dimensions.width > 0 ? o.dimensions.width / scale : widest;
    float textH = static_cast<float>(r.lineCount) * lineHeight;
    float contentH = o.dimensions.height > 0 ? o.dimensions.height / scale : textH;
    float top = 0;
    if (o.vAlign == TextVAlignment::CENTER) top = (contentH - textH) / 2;
    else if (o.vAlign == TextVAlignment::BOTTOM) top = contentH - textH;

    for (std::size_t k = 0; k < r.letters.size(); ++k) {
        LetterPlacement& lp = r.letters[k];
        float lw = pens.lineWidths[static_cast<std::size_t>(lp.line)];
        float left = 0;
        if (o.hAlign == TextHAlignment::CENTER) left = (contentW - lw) / 2;
        else if (o.hAlign == TextHAlignment::RIGHT) left = contentW - lw;
        float lineTop = top + static_cast<float>(lp.line) * lineHeight;
        const BMFontGlyph* g = pens.glyphOf(k);
        if (lp.kind == LetterPlacement::Kind::Glyph && g) {
            float cx = left + pens.penX[k] + static_cast<float>(g->xoffset) + static_cast<float>(g->width) / 2;
            float cy = lineTop + static_cast<float>(g->yoffset) + static_cast<float>(g->height) / 2;
            // cy runs down from the top of the box, and subtracting turns it upwards: in a box 40
            // high, a line top of 20, yoffset 4 and height 10 give cy 29, so y is 11 times the
            // scale.
            lp.centre = Vec2(cx * scale, (contentH - cy) * scale);
            lp.size = Size(static_cast<float>(g->width) * scale, static_cast<float>(g->height) * scale);
        } else {
            float adv = g ? static_cast<float>(g->xadvance) : 0;
            lp.centre = Vec2((left + pens.penX[k] + adv / 2) * scale, (contentH - lineTop - lineHeight / 2) * scale);
        }
    }
    r.contentSize = Size(contentW * scale, contentH * scale);
}

}  // namespace

TextLayoutResult TextLayout::layout(const BitmapFont& font, const std::u32string& text, const TextLayoutOptions& o) {
    TextLayoutResult r;
    // A scale of zero or less becomes 1, since widths are divided by it: a limit of 300 at scale
    // 1.5 is 200 font pixels.
    const float scale = o.scale > 0 ? o.scale : 1;
    const float lineHeight = o.lineHeight > 0 ? o.lineHeight : static_cast<float>(font.getLineHeight());
    const float maxWidth = o.maxLineWidth > 0 ? o.maxLineWidth / scale : 0;
    // Both passes index this vector by text position and PenPass keeps a reference to it, so it
    // must have its full size before run.
    r.letters.resize(text.size());
    PenPass pens(font, text, r.letters);
    pens.run(maxWidth);
    // A trailing line break opens a further line, so "a" plus a break counts 2, while empty text
    // counts 0.
    r.lineCount = text.empty() ? 0 : pens.line + 1;
    placeInBox(pens, o, scale, lineHeight, r);
    return r;
}

}  // namespace engine
