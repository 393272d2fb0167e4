/*
 * Collects the characters a font needs, each with its origin. addUtf8 decodes the whole text
 * before adding anything, so bad input leaves the set unchanged, and both adding methods go
 * through add, which filters out what has no glyph to draw.
 */
#include "tools/assets/GlyphSet.h"
#include "engine/base/Utf8.h"

namespace assets {

bool GlyphSet::decode(std::string_view text, std::u32string& out, size_t& badOffset) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        // The lead byte gives the sequence length and the top bits; each following byte adds six.
        // E2 86 92 starts as 2, becomes 0x86, then 0x2192.
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            badOffset = i;
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) {
                // A cut-off or broken sequence is reported at its lead byte, not at the byte where
                // it fails.
                badOffset = i;
                return false;
            }
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                badOffset = i;
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            badOffset = i;
            return false;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::string GlyphSet::encode(char32_t c) { return engine::utf8Of(c); }

void GlyphSet::add(char32_t c, const std::string& origin) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFEFF) return;
    // emplace leaves an existing entry alone, so the first origin stays.
    _chars.emplace(c, origin);
}

bool GlyphSet::addUtf8(std::string_view text, const std::string& origin, size_t& badOffset) {
    std::u32string cps;
    if (!decode(text, cps, badOffset)) return false;
    for (size_t i = 0; i < cps.size(); ++i) {
        // &#NNN; and &#xHH; in property lists and scene files stand for their character.
        if (cps[i] == U'&' && i + 2 < cps.size() && cps[i + 1] == U'#') {
            // Only j moves over the reference; i goes on from the '&', so its '&', '#', digits and
            // ';' are added as characters as well.
            size_t j = i + 2;
            bool hex = j < cps.size() && (cps[j] == U'x' || cps[j] == U'X');
            if (hex) ++j;
            char32_t v = 0;
            size_t digits = 0;
            // Eight digits are at most 32 bits in hex, so v cannot wrap before the range test
            // below.
            while (j < cps.size() && digits < 8) {
                char32_t d = cps[j];
                int n = -1;
                if (d >= U'0' && d <= U'9') n = static_cast<int>(d - U'0');
                else if (hex && d >= U'a' && d <= U'f') n = static_cast<int>(d - U'a' + 10);
                else if (hex && d >= U'A' && d <= U'F') n = static_cast<int>(d - U'A' + 10);
                if (n < 0) break;
                v = v * (hex ? 16 : 10) + static_cast<char32_t>(n);
                ++digits;
                ++j;
            }
            // "&#x2192;" adds U+2192; without digits or the closing ';' nothing extra is added.
            if (digits > 0 && j < cps.size() && cps[j] == U';' && v <= 0x10FFFF) add(v, origin);
        }
        add(cps[i], origin);
    }
    return true;
}

void GlyphSet::addPrintableAscii(const std::string& origin) {
    for (char32_t c = 0x20; c < 0x7F; ++c) add(c, origin);
}

}  // namespace assets
