/*
 * Turns a set of characters into a BMFont text description and its page pictures.
 * BitmapFont::build runs the stages in order: render fills a Rendered with coverage bitmaps,
 * metrics and kerning, packPages gives the glyphs their places, drawPages paints the pages, and
 * writeFont prints the text and encodes the PNGs. The Glyph list runs through all of them and
 * carries the placement from packing to drawing and writing. Each stage reports trouble as lines
 * in the caller's error vector.
 */
#include "tools/assets/BitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <ft2build.h>
#include <tuple>
#include FT_FREETYPE_H

#include "tools/assets/Image.h"
#include "tools/assets/RectPacker.h"

namespace assets {

namespace {
// xoffset and yoffset place the bitmap relative to the pen position and the top of the text line.
// page and at mean nothing until packPages has run.
struct Glyph {
    char32_t id = 0;
    int w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<std::uint8_t> alpha;  // w * h
    int page = 0;
    PixelRect at{};
};

// Pads to at least four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
std::string hexCode(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// What FreeType gives for a glyph set: each glyph's coverage and metrics, and the first font's
// line metrics, name and kerning.
struct Rendered {
    std::vector<Glyph> list;
    // First character, second character, and the change of advance between them in whole pixels.
    std::vector<std::tuple<char32_t, char32_t, int>> kernings;
    int ascender = 0, lineHeight = 0;
    std::string faceName;
};

// The font files opened at the settings' size; closed with the object.
class Faces {
public:
    Faces() = default;
    // A copy would release the same FreeType handles a second time.
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    ~Faces() {
        // The faces belong to the library, so they are closed before it.
        for (FT_Face f : faces) FT_Done_Face(f);
        if (lib) FT_Done_FreeType(lib);
    }

    bool open(const FontSettings& settings, std::vector<std::string>& errors) {
        if (FT_Init_FreeType(&lib) != 0) {
            // Cleared so that the destructor does not release a library that never started.
            lib = nullptr;
            errors.push_back("FreeType cannot start");
            return false;
        }
        for (const std::string& file : settings.fontFiles) {
            FT_Face f = nullptr;
            if (FT_New_Face(lib, file.c_str(), 0, &f) != 0) {
                errors.push_back("cannot open the font " + file);
                // Faces opened before the failing one are already in the list, so the destructor
                // closes them.
                return false;
            }
            // Width 0 means "same as the height", so the em is size pixels in both directions.
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(settings.size));
            faces.push_back(f);
        }
        // render reads faces[0] without a check of its own and relies on this one.
        if (faces.empty()) {
            errors.push_back("no font file given");
            return false;
        }
        return true;
    }

    FT_Library lib = nullptr;
    std::vector<FT_Face> faces;
};

// Each character from the first font that has it, on the first font's baseline; a character no
// font has, or one FreeType cannot render, adds an error line and is left out.
void renderGlyphs(const Faces& fonts, const GlyphSet& glyphs, const std::string& chain, int ascender,
                  std::vector<Glyph>& list, std::vector<std::string>& errors) {
    // The map iterates in code point order, which fixes the order of the glyph list and of the
    // char lines written from it.
    for (const auto& [c, origin] : glyphs.chars()) {
        FT_Face from = nullptr;
        FT_UInt index = 0;
        for (FT_Face f : fonts.faces) {
            // Index 0 is the font's missing-glyph box, so the search goes on to the next font
            // instead of drawing it.
            if ((index = FT_Get_Char_Index(f, c)) != 0) {
                from = f;
                break;
            }
        }
        if (!from) {
            errors.push_back(hexCode(c) + " '" + GlyphSet::encode(c) + "' is used by " + origin +
                             " but no font has a glyph for it (" + chain + ")");
            continue;
        }
        if (FT_Load_Glyph(from, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            errors.push_back("FreeType cannot render " + hexCode(c));
            continue;
        }
        FT_GlyphSlot g = from->glyph;
        Glyph gl;
        gl.id = c;
        gl.w = static_cast<int>(g->bitmap.width);
        gl.h = static_cast<int>(g->bitmap.rows);
        gl.xoffset = g->bitmap_left;
        // bitmap_top counts upwards from the baseline, yoffset downwards from the line top: with
        // ascender 38 and bitmap_top 30 the bitmap starts 8 pixels down. The first font's ascender
        // is used for every font, which keeps a common baseline.
        gl.yoffset = ascender - g->bitmap_top;
        // Advances come in 1/64 pixel; adding 32 first rounds to the nearest pixel: 680 gives 712
        // >> 6 = 11.
        gl.xadvance = static_cast<int>((g->advance.x + 32) >> 6);
        gl.alpha.resize(static_cast<size_t>(gl.w) * gl.h);
        // FreeType's rows lie pitch bytes apart, which can be more than the width; the copy packs
        // them tightly, so later code can index with y * w + x.
        for (int y = 0; y < gl.h; ++y)
            for (int x = 0; x < gl.w; ++x)
                gl.alpha[static_cast<size_t>(y) * gl.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        list.push_back(std::move(gl));
    }
}

// Kerning from the first font's kern table, between the characters it draws.
std::vector<std::tuple<char32_t, char32_t, int>> kerningsOf(FT_Face face, const std::vector<Glyph>& list) {
    std::vector<std::tuple<char32_t, char32_t, int>> kernings;
    if (!FT_HAS_KERNING(face)) return kernings;
    // Tries every ordered pair, because "AV" and "VA" kern separately; the cost grows with the
    // square of the glyph count.
    for (const Glyph& a : list)
        for (const Glyph& b : list) {
            // Glyph indexes are valid only within their own face. A character taken from a later
            // font has index 0 here, so its pairs get no kerning.
            if (!FT_Get_Char_Index(face, a.id) || !FT_Get_Char_Index(face, b.id)) continue;
            FT_Vector k;
            if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.id), FT_Get_Char_Index(face, b.id), FT_KERNING_DEFAULT,
                               &k) == 0) {
                int amount = static_cast<int>((k.x + 32) >> 6);
                // Small values vanish in the rounding: -20 gives 12 >> 6 = 0 and the pair is left
                // out, while -40 gives -8 >> 6 = -1 and is kept.
                if (amount != 0) kernings.emplace_back(a.id, b.id, amount);
            }
        }
    return kernings;
}

// False when a font does not open; glyph errors are added to errors but do not stop it.
bool render(const FontSettings& settings, const GlyphSet& glyphs, Rendered& r, std::vector<std::string>& errors) {
    Faces fonts;
    if (!fonts.open(settings, errors)) return false;
    FT_Face face = fonts.faces[0];
    r.ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    r.lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
    std::string chain;
    for (const std::string& file : settings.fontFiles) chain += (chain.empty() ? "" : ", ") + file;
    renderGlyphs(fonts, glyphs, chain, r.ascender, r.list, errors);
    // Either name can be null in a font file, and building a std::string from null is undefined.
    r.faceName = std::string(face->family_name ? face->family_name : "") +
                 (face->style_name ? std::string(" ") + face->style_name : "");
    r.kernings = kerningsOf(face, r.list);
    return true;
}

// Gives each glyph its page and place: what fits into the smallest page, the rest into further
// pages. pageSizes gets each page's packed size.
bool packPages(std::vector<Glyph>& list, const FontSettings& settings, std::vector<PackSize>& pageSizes,
               std::vector<std::string>& errors) {
    // Holds indexes into list, so the glyphs keep their order there whatever page they land on.
    std::vector<size_t> pending(list.size());
    for (size_t i = 0; i < list.size(); ++i) pending[i] = i;
    int page = 0;
    while (!pending.empty()) {
        std::vector<PackSize> sizes;
        // A space has an empty bitmap; the packer still gets a rectangle of at least 1 x 1 for it.
        for (size_t i : pending) sizes.push_back({std::max(list[i].w, 1), std::max(list[i].h, 1)});
        auto packed = RectPacker::packSmallest(sizes, settings.maxPage, settings.spacing);
        size_t take = pending.size();
        while (!packed && take > 1) {
            // Retries with a shorter run from the front: 100 glyphs become 75, then 56, then 42.
            // The integer division shrinks any count above 1, so the loop ends at the latest with
            // a single glyph.
            take = take * 3 / 4;
            sizes.resize(take);
            packed = RectPacker::packSmallest(sizes, settings.maxPage, settings.spacing);
        }
        // Reached only when one glyph alone is too large for maxPage, so further splitting cannot
        // help.
        if (!packed) {
            errors.push_back("a glyph does not fit in a font page");
            return false;
        }
        for (size_t k = 0; k < take; ++k) {
            Glyph& g = list[pending[k]];
            g.page = page;
            // sizes was filled in the order of pending and only cut at its end, so rectangle k
            // belongs to pending[k].
            g.at = packed->second[k];
        }
        pageSizes.push_back(packed->first);
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(take));
        ++page;
    }
    return true;
}

// Every page has the size of the largest, as BMFont readers expect one scaleW x scaleH.
std::vector<Image> drawPages(const std::vector<Glyph>& list, const std::vector<PackSize>& pageSizes,
                             PackSize& pageSize) {
    pageSize = {0, 0};
    // Width and height are maximised separately: pages of 512 x 256 and 256 x 512 both become 512
    // x 512. Growing a page leaves the packed positions valid.
    for (const PackSize& s : pageSizes) pageSize = {std::max(pageSize.w, s.w), std::max(pageSize.h, s.h)};
    std::vector<Image> pictures(pageSizes.size(), Image(pageSize.w, pageSize.h));
    for (const Glyph& g : list) {
        Image& img = pictures[static_cast<size_t>(g.page)];
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                // Pixels are premultiplied, so white at coverage a has a in all four channels:
                // 0x80 becomes 0x80808080.
                std::uint32_t a = g.alpha[static_cast<size_t>(y) * g.w + x];
                img.data()[static_cast<size_t>(g.at.y + y) * img.width() + g.at.x + x] =
                    (a << 24) | (a << 16) | (a << 8) | a;
            }
    }
    return pictures;
}

// The .fnt text and the encoded pages into out; false when a page does not encode.
bool writeFont(const Rendered& r, const FontSettings& settings, const std::vector<Image>& pictures, PackSize pageSize,
               const std::string& pageBase, FontOutput& out, std::vector<std::string>& errors) {
    char line[512];
    std::string fnt;
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=%d,%d outline=0\n",
                  r.faceName.c_str(), settings.size, settings.spacing, settings.spacing);
    fnt += line;
    // The channel values tell readers that alpha holds the glyph and the colours are constantly
    // one, matching the pixels from drawPages. base is the same ascender that yoffset was measured
    // from.
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%zu packed=0 alphaChnl=0 redChnl=4 "
                  "greenChnl=4 blueChnl=4\n",
                  r.lineHeight, r.ascender, pageSize.w, pageSize.h, pictures.size());
    fnt += line;
    // Drops pages left from an earlier use of the same FontOutput.
    out.pages.clear();
    for (size_t p = 0; p < pictures.size(); ++p) {
        std::string file = pageBase + "_" + std::to_string(p) + ".png";
        std::snprintf(line, sizeof line, "page id=%zu file=\"%s\"\n", p, file.c_str());
        fnt += line;
        std::string bytes, err;
        if (!pictures[p].encodePng(bytes, err)) {
            errors.push_back(err);
            return false;
        }
        out.pages.emplace_back(file, std::move(bytes));
    }
    fnt += "chars count=" + std::to_string(r.list.size()) + "\n";
    for (const Glyph& g : r.list) {
        // A glyph without pixels is written at 0,0 rather than at the placeholder rectangle it got
        // in packPages.
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=15\n",
                      static_cast<unsigned>(g.id), g.w ? g.at.x : 0, g.h ? g.at.y : 0, g.w, g.h, g.xoffset, g.yoffset,
                      g.xadvance, g.page);
        fnt += line;
    }
    if (!r.kernings.empty()) {
        fnt += "kernings count=" + std::to_string(r.kernings.size()) + "\n";
        for (const auto& [a, b, amount] : r.kernings) {
            std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", static_cast<unsigned>(a),
                          static_cast<unsigned>(b), amount);
            fnt += line;
        }
    }
    // Set only once all pages are encoded; after a failure out.pages may hold the earlier pages
    // while out.fnt is untouched.
    out.fnt = std::move(fnt);
    return true;
}
}  // namespace

bool BitmapFont::build(const FontSettings& settings, const GlyphSet& glyphs, const std::string& pageBase,
                       FontOutput& out, std::vector<std::string>& errors) {
    Rendered r;
    // render carries on past missing characters so that errors lists them all, and the second test
    // then stops the build. The caller must therefore pass an empty vector: an old entry would
    // fail the build too.
    if (!render(settings, glyphs, r, errors) || !errors.empty()) return false;
    std::vector<PackSize> pageSizes;
    if (!packPages(r.list, settings, pageSizes, errors)) return false;
    PackSize pageSize{0, 0};
    std::vector<Image> pictures = drawPages(r.list, pageSizes, pageSize);
    return writeFont(r, settings, pictures, pageSize, pageBase, out, errors);
}

}  // namespace assets
