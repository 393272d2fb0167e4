// A font whose glyphs do not fit one page: further pages of one size, each glyph drawn inside its
// own page, and a .fnt the engine's reader takes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "tools/assets/BitmapFont.h"
#include "tools/assets/GlyphSet.h"

namespace {

int fntValue(const std::string& fnt, const std::string& key) {
    auto at = fnt.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::stoi(fnt.substr(at + key.size() + 2));
}

TEST(FontPages, GlyphsThatDoNotFitOnePageGoOnFurtherPages) {
    assets::FontSettings settings;
    settings.fontFiles = {"/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"};
    settings.size = 24;
    // A 64 x 64 page has 4096 pixels, about 43 for each of the 95 printable ASCII characters, far
    // too few at size 24, so several pages are needed.
    settings.maxPage = 64;
    assets::GlyphSet glyphs;
    glyphs.addPrintableAscii("test");
    assets::FontOutput out;
    std::vector<std::string> errors;
    ASSERT_TRUE(assets::BitmapFont::build(settings, glyphs, "multi", out, errors))
        << (errors.empty() ? "" : errors.front());
    ASSERT_GT(out.pages.size(), 1u);

    // A missing key gives -1, which would pass the two upper limits but fails the comparison with
    // the decoded pages' size.
    const int scaleW = fntValue(out.fnt, "scaleW"), scaleH = fntValue(out.fnt, "scaleH");
    EXPECT_LE(scaleW, 64);
    EXPECT_LE(scaleH, 64);
    std::vector<SDL_Surface*> pages;
    for (std::size_t p = 0; p < out.pages.size(); ++p) {
        EXPECT_EQ(out.pages[p].first, "multi_" + std::to_string(p) + ".png");
        EXPECT_NE(out.fnt.find("page id=" + std::to_string(p) + " file=\"" + out.pages[p].first + "\""),
                  std::string::npos);
        const std::string& png = out.pages[p].second;
        SDL_Surface* s = engine::Image::decode(std::vector<std::uint8_t>(png.begin(), png.end()), out.pages[p].first);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, scaleW);
        EXPECT_EQ(s->h, scaleH);
        pages.push_back(s);
    }

    // The reader's messages are kept off the terminal and captured, so that the first can explain
    // a failed parse. Output is switched on again before the ASSERT, which would leave the test at
    // once.
    engine::setLogToStderr(false);
    engine::LogCapture logs;
    engine::RefPtr<engine::BitmapFont> font = engine::BitmapFont::parse(out.fnt, "multi.fnt");
    engine::setLogToStderr(true);
    ASSERT_NE(font.get(), nullptr) << (logs.lines().empty() ? "" : logs.lines().front());
    EXPECT_EQ(font->glyphCount(), glyphs.chars().size());
    std::vector<int> perPage(pages.size(), 0);
    for (const auto& [c, origin] : glyphs.chars()) {
        const engine::BMFontGlyph* g = font->getGlyph(c);
        ASSERT_NE(g, nullptr) << "U+" << static_cast<unsigned>(c);
        ASSERT_LT(static_cast<std::size_t>(g->page), pages.size());
        ++perPage[static_cast<std::size_t>(g->page)];
        // A character such as the space has no pixels to look for; it has already been counted for
        // its page.
        if (g->width == 0 || g->height == 0) continue;
        EXPECT_LE(g->x + g->width, scaleW);
        EXPECT_LE(g->y + g->height, scaleH);
        // The glyph's own pixels are on the page it names.
        SDL_Surface* s = pages[static_cast<std::size_t>(g->page)];
        // The pitch is in bytes, so a quarter of it steps one row of 32-bit pixels, and the shift
        // keeps the top byte, the alpha. A sum of zero means that the rectangle is blank.
        unsigned alpha = 0;
        for (int y = g->y; y < g->y + g->height; ++y)
            for (int x = g->x; x < g->x + g->width; ++x)
                alpha += static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24;
        EXPECT_GT(alpha, 0u) << "U+" << static_cast<unsigned>(c) << " on page " << g->page;
    }
    for (std::size_t p = 0; p < perPage.size(); ++p) EXPECT_GT(perPage[p], 0) << "page " << p << " holds no glyph";
    for (SDL_Surface* s : pages) SDL_FreeSurface(s);
}

}  // namespace
