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
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

TextLayoutResult TextLayout::layout(const BitmapFont& font, const std::u32string& text, const TextLayoutOptions& o) {
    TextLayoutResult r;
    const float scale = o.scale > 0 ? o.scale : 1;
    const float lineHeight = o.lineHeight > 0 ? o.lineHeight : static_cast<float>(font.getLineHeight());
    const float maxWidth = o.maxLineWidth > 0 ? o.maxLineWidth / scale : 0;
    const std::size_t n = text.size();
    r.letters.resize(n);

    auto glyphOf = [&](std::size_t i) -> const BMFontGlyph* {
        char32_t c = text[i];
        if (c == U'\n' || c == U'\r') return nullptr;
        return font.getGlyph(c);
    };
    auto advanceOf = [&](std::size_t i) -> float {
        const BMFontGlyph* g = glyphOf(i);
        return g ? static_cast<float>(g->xadvance) : 0.0f;
    };

    // Pass 1: pen positions (font pixels) and line numbers.
    std::vector<float> penX(n, 0);
    std::vector<float> lineWidths(1, 0);
    int line = 0;
    float pen = 0;
    bool lineHasContent = false;
    std::size_t prev = n;  // previous character on this line with a glyph, for kerning

    auto newLine = [&]() {
        ++line;
        lineWidths.push_back(0);
        pen = 0;
        lineHasContent = false;
        prev = n;
    };
    auto place = [&](std::size_t i) {
        LetterPlacement& lp = r.letters[i];
        lp.codePoint = text[i];
        lp.line = line;
        const BMFontGlyph* g = glyphOf(i);
        if (!g) {
            lp.kind = (text[i] == U'\r') ? LetterPlacement::Kind::Skipped : LetterPlacement::Kind::Missing;
            if (text[i] == U' ') {
                lp.kind = LetterPlacement::Kind::Blank;  // a space the font lacks still has a (blank) letter
            }
            penX[i] = pen;
            return;
        }
        if (prev != n) pen += static_cast<float>(font.getKerning(text[prev], text[i]));
        penX[i] = pen;
        pen += static_cast<float>(g->xadvance);
        prev = i;
        if (text[i] == U' ') {
            lp.kind = LetterPlacement::Kind::Blank;
        } else {
            lp.kind = LetterPlacement::Kind::Glyph;
            lineWidths[line] = pen;
            lineHasContent = true;
        }
    };

    std::size_t i = 0;
    while (i < n) {
        char32_t c = text[i];
        if (c == U'\n') {
            r.letters[i].codePoint = c;
            r.letters[i].kind = LetterPlacement::Kind::LineBreak;
            r.letters[i].line = line;
            penX[i] = pen;
            newLine();
            ++i;
            continue;
        }
        if (c == U' ' || c == U'\r' || maxWidth <= 0) {
            place(i);
            ++i;
            continue;
        }
        // A word: up to the next space or line break.
        std::size_t end = i;
        float width = 0;
        while (end < n && text[end] != U' ' && text[end] != U'\n') {
            width += advanceOf(end);
            ++end;
        }
        if (lineHasContent && pen + width > maxWidth) newLine();
        if (width <= maxWidth || pen + width <= maxWidth) {
            for (std::size_t k = i; k < end; ++k) place(k);
        } else {
            // Wider than a line: wrap between its characters.
            for (std::size_t k = i; k < end; ++k) {
                float adv = advanceOf(k);
                if (pen > 0 && lineHasContent && pen + adv > maxWidth) newLine();
                place(k);
            }
        }
        i = end;
    }
    r.lineCount = n == 0 ? 0 : line + 1;

    // Pass 2: the content box, then each letter's centre in label units (y up).
    float widest = 0;
    for (float w : lineWidths) widest = std::max(widest, w);
    float contentW = o.dimensions.width > 0 ? o.dimensions.width / scale : widest;
    float textH = static_cast<float>(r.lineCount) * lineHeight;
    float contentH = o.dimensions.height > 0 ? o.dimensions.height / scale : textH;
    float top = 0;
    if (o.vAlign == TextVAlignment::CENTER) top = (contentH - textH) / 2;
    else if (o.vAlign == TextVAlignment::BOTTOM) top = contentH - textH;

    for (std::size_t k = 0; k < n; ++k) {
        LetterPlacement& lp = r.letters[k];
        float lw = lineWidths[static_cast<std::size_t>(lp.line)];
        float left = 0;
        if (o.hAlign == TextHAlignment::CENTER) left = (contentW - lw) / 2;
        else if (o.hAlign == TextHAlignment::RIGHT) left = contentW - lw;
        float lineTop = top + static_cast<float>(lp.line) * lineHeight;
        const BMFontGlyph* g = glyphOf(k);
        if (lp.kind == LetterPlacement::Kind::Glyph && g) {
            float cx = left + penX[k] + static_cast<float>(g->xoffset) + static_cast<float>(g->width) / 2;
            float cy = lineTop + static_cast<float>(g->yoffset) + static_cast<float>(g->height) / 2;
            lp.centre = Vec2(cx * scale, (contentH - cy) * scale);
            lp.size = Size(static_cast<float>(g->width) * scale, static_cast<float>(g->height) * scale);
        } else {
            float adv = g ? static_cast<float>(g->xadvance) : 0;
            lp.centre = Vec2((left + penX[k] + adv / 2) * scale, (contentH - lineTop - lineHeight / 2) * scale);
        }
    }
    r.contentSize = Size(contentW * scale, contentH * scale);
    return r;
}

}  // namespace engine
