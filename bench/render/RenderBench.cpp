// The busiest field frame (a full-screen background, 30 sprites of 128 x 128 from a sheet, a few
// of them turned, 60 sprites of 48 x 48, 10 labels of 20 letters and a colour layer) drawn
// offscreen through the scene graph, against a bare SDL loop that draws the same quads with
// the cheapest exact call each and no scene graph, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "common/BenchGoals.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 1136;

// Fills a new surface with a pattern that depends on the seed. Rows are reached through pitch,
// which may be larger than w * 4 bytes. With opaque false, each 128 x 128 cell holds a disc.
SDL_Surface* makeSurface(int w, int h, bool opaque, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Pictures with soft edges, as the characters have: opaque inside, transparent round them.
            Uint32 a = 255;
            if (!opaque) {
                int cx = (x % 128) - 64, cy = (y % 128) - 64;
                // Squared distance from the cell's centre, which spares a square root. At x = 118,
                // y = 64 it is 54 * 54 = 2916, between 2500 and 3600, so alpha is 128.
                int d = cx * cx + cy * cy;
                a = d < 50 * 50 ? 255 : d < 60 * 60 ? 128 : 0;
            }
            Uint32 r = (x * 7 + seed) & 0xFF, g = (y * 5 + seed * 3) & 0xFF, b = ((x ^ y) + seed) & 0xFF;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return s;
}

// A node tree with the content of the busiest field frame.
struct Field {
    RefPtr<Node> root;
    std::string dir;

    // Order matters: the search path and both font files must be in place before the labels ask
    // for "font.fnt" by name.
    Field() {
        char tmpl[] = "/tmp/orvane-bench-render-XXXXXX";
        dir = mkdtemp(tmpl);
        FileUtils::getInstance().setSearchPaths({dir});
        // Font: 96 glyphs of 20 x 28 on a 512 x 256 page.
        SDL_Surface* page = makeSurface(512, 256, false, 9);
        Image::savePNG(page, dir + "/font.png");
        SDL_FreeSurface(page);
        std::string fnt = "info face=\"Bench\" size=32\ncommon lineHeight=36 base=28 scaleW=512 scaleH=256 pages=1\n"
                          "page id=0 file=\"font.png\"\n";
        // Cells of 21 x 29 leave one pixel between glyphs, and 24 of them take 504 of the 512
        // pixels. 'A' (65) has i = 33, column 9, row 1, so x = 189 and y = 29.
        for (int c = 32; c < 128; ++c) {
            int i = c - 32;
            fnt += "char id=" + std::to_string(c) + " x=" + std::to_string((i % 24) * 21) +
                   " y=" + std::to_string((i / 24) * 29) +
                   " width=20 height=28 xoffset=1 yoffset=4 xadvance=22 page=0\n";
        }
        FILE* f = std::fopen((dir + "/font.fnt").c_str(), "w");
        std::fputs(fnt.c_str(), f);
        std::fclose(f);

        root = Node::create();
        Texture2D* bg = Texture2D::createWithSurface(makeSurface(kW, kH, true, 1), "background");
        Sprite* back = Sprite::createWithTexture(bg);
        back->setAnchorPoint(Vec2::ZERO);
        // The lowest order in the tree, which puts the background under everything else.
        root->addChild(back, -10);

        // The sheet: 128 x 128 characters on top, 48 x 48 items below.
        Texture2D* sheet = Texture2D::createWithSurface(makeSurface(1024, 1024, false, 2), "sheet");
        std::vector<RefPtr<SpriteFrame>> big, small;
        for (int i = 0; i < 8; ++i)
            big.emplace_back(SpriteFrame::createWithTexture(sheet, Rect(i * 128.0f, 0, 128, 128)));
        for (int i = 0; i < 16; ++i)
            small.emplace_back(SpriteFrame::createWithTexture(sheet, Rect(i * 48.0f + 16, 512 + 40, 48, 48)));
        // Six columns by five rows: i = 13 stands in column 1, row 2, at x = 176, y = 500.
        for (int i = 0; i < 30; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(big[i % 8].get());
            s->setPosition(80.0f + (i % 6) * 96, 200.0f + (i / 6) * 150);
            // Depth scale as the field gives it (0.85 to 1); five characters are turned mid-attack.
            s->setScale(0.85f + 0.03f * static_cast<float>(i % 6));
            // Sprites 0, 6, 12, 18 and 24 are turned by 15, 30, 45, 60 and 75 degrees. None is a
            // quarter turn, so they need the rotating copy.
            if (i % 6 == 0) s->setRotation(15.0f * static_cast<float>(i / 6 + 1));
            s->setFlippedX(i % 4 == 1 && i % 6 != 0);
            // A sprite lower on the screen gets a higher order and overlaps those behind it: y =
            // 200 gives 2300, y = 800 gives 1700. The position must therefore be set first.
            root->addChild(s, 2500 - static_cast<int>(s->getPositionY()));
        }
        for (int i = 0; i < 60; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(small[i % 16].get());
            s->setPosition(40.0f + (i % 12) * 50, 120.0f + (i / 12) * 170);
            root->addChild(s, 100);
        }
        for (int i = 0; i < 10; ++i) {
            Label* l = Label::createWithBMFont("font.fnt", "EXP 123 / 456 P  Lv" + std::to_string(10 + i));
            l->setAnchorPoint(Vec2(0, 0.5f));
            l->setPosition(20, 1100.0f - i * 40);
            root->addChild(l, 9999);
        }
        // A translucent band over the top 260 units. Its order lies above the sprites and one
        // below the labels, so the text stays unshaded.
        LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 120), kW, 260);
        shade->setPosition(0, kH - 260);
        root->addChild(shade, 9998);
    }
    ~Field() {
        root.reset();
        std::filesystem::remove_all(dir);
    }
};

// What the scene asks of a renderer, captured once, then turned into bare SDL calls.
struct Capture : Renderer {
    // textured tells which part counts: quad when true, rect when false. color and transform are
    // filled in both cases.
    struct Item {
        bool textured;
        TexturedQuad quad;
        Rect rect;
        Color4B color;
        AffineTransform transform;
    };
    std::vector<Item> items;
    void drawSolidRect(const Rect& local, const AffineTransform& t, Color4B color) override {
        items.push_back({false, {}, local, color, t});
    }
    void drawTexturedQuad(const TexturedQuad& q, const AffineTransform& t) override {
        items.push_back({true, q, {}, q.color, t});
    }
    // Clips are dropped, so the captured list stands for the scene only while the tree uses none.
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

// One precomputed SDL call: copy, copy-ex or fill.
struct RawCall {
    // Has no default value, so whoever builds a call must set it, as each branch of bareCalls
    // does.
    enum Kind { Copy, CopyEx, Fill } kind;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Color4B color;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// Turns captured items into SDL calls in the same order, which keeps the overlaps right. Textures
// are fetched for r, so the calls may be replayed on that renderer only.
std::vector<RawCall> bareCalls(const Capture& cap, SDL_Renderer* r) {
    std::vector<RawCall> calls;
    // Scene y grows upwards and SDL's downwards, so the y parts are negated and measured from the
    // top: ty = 200 becomes 936.
    auto px = [](const AffineTransform& t) {
        return AffineTransform{t.a, -t.b, t.c, -t.d, t.tx, static_cast<float>(kH) - t.ty};
    };
    // Halves always round up, also below zero: -2.5 becomes -2, where std::round would give -3.
    auto rnd = [](float v) { return std::floor(v + 0.5f); };
    for (const auto& it : cap.items) {
        AffineTransform m = px(it.transform);
        RawCall c;
        c.color = it.color;
        if (!it.textured) {
            // The highest y in the scene is the top edge on screen, so this corner is SDL's top
            // left. m.d is negative after the turn of the axis, hence the minus in the height
            // below. Only m.a and m.d are used, so a solid rect must be unrotated.
            Vec2 o = m.apply({it.rect.getMinX(), it.rect.getMaxY()});
            c.kind = RawCall::Fill;
            c.dst = SDL_FRect{rnd(o.x), rnd(o.y), rnd(it.rect.size.width * m.a), rnd(-it.rect.size.height * m.d)};
            c.blend = it.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            calls.push_back(c);
            continue;
        }
        const TexturedQuad& q = it.quad;
        const Rect& l = q.local;
        Vec2 o = m.apply({l.getMinX(), l.getMaxY()});
        // u runs along the quad's top edge and v down its left edge, in pixels. An unturned 128 x
        // 128 quad at scale 1 has u = (128, 0) and v = (0, 128).
        Vec2 u{m.a * l.size.width, m.b * l.size.width}, v{-m.c * l.size.height, -m.d * l.size.height};
        // Mirroring starts from the opposite corner and reverses the edge: o = (100, 50), u =
        // (128, 0) becomes o = (228, 50), u = (-128, 0). The comma keeps both steps under the if.
        if (q.flipX) o += u, u = -u;
        if (q.flipY) o += v, v = -v;
        c.texture = q.texture->textureFor(r);
        c.src = SDL_Rect{static_cast<int>(q.source.origin.x), static_cast<int>(q.source.origin.y),
                         static_cast<int>(q.source.size.width), static_cast<int>(q.source.size.height)};
        c.blend = q.texture->isOpaque() && q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // A plain copy fits only an upright, unmirrored quad. The 0.01 pixel margin absorbs float
        // error in the transform.
        if (std::fabs(u.y) < 0.01f && std::fabs(v.x) < 0.01f && u.x > 0 && v.y > 0) {
            c.kind = RawCall::Copy;
            // Edges are rounded, not the size, so quads that touch still share an edge. x = 10.4
            // with width 20.3 runs from 10 to 31 and is 21 wide.
            c.dst = SDL_FRect{rnd(o.x), rnd(o.y), rnd(o.x + u.x) - rnd(o.x), rnd(o.y + v.y) - rnd(o.y)};
        } else {
            c.kind = RawCall::CopyEx;
            // SDL turns the target rect about its middle, so dst must be the unturned rect of the
            // same size round the same centre.
            float lu = u.length(), lv = v.length();
            Vec2 centre = o + (u + v) * 0.5f;
            c.angle = std::atan2(u.y, u.x) * 180.0 / std::numbers::pi;
            // Whole quarter turns take SDL's fast path; a mirrored quad is one.
            double snapped = std::round(c.angle / 90.0) * 90.0;
            if (std::fabs(c.angle - snapped) < 0.01) c.angle = snapped;
            // A negative cross product means the quad is mirrored. For u = (-128, 0), v = (0, 128)
            // the angle is a half turn, and with the vertical flip that equals a horizontal
            // mirror.
            c.flip = u.x * v.y - u.y * v.x < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            float x0 = rnd(centre.x - lu / 2), y0 = rnd(centre.y - lv / 2);
            c.dst = SDL_FRect{x0, y0, rnd(centre.x + lu / 2) - x0, rnd(centre.y + lv / 2) - y0};
        }
        calls.push_back(c);
    }
    return calls;
}

struct Bench {
    Field field;
    std::unique_ptr<OffscreenRenderer> target = OffscreenRenderer::create(kW, kH, kW);
    std::vector<RawCall> raw;
    Bench() {
        Capture cap;
        field.root->visit(cap, AffineTransform::IDENTITY);
        raw = bareCalls(cap, target->getSDLRenderer());
    }
    // Built on first use and shared, so both cases draw the same tree on the same target. The
    // cases call this before their loops, which keeps the setup untimed.
    static Bench& get() {
        static Bench b;
        return b;
    }
};

void BM_FieldFrameSceneGraph(benchmark::State& state) {
    Bench& b = Bench::get();
    for (auto _ : state) {
        b.target->beginFrame();
        b.field.root->visit(*b.target, AffineTransform::IDENTITY);
        b.target->endFrame();
    }
    const RenderStats& s = b.target->getStats();
    state.counters["copies"] = static_cast<double>(s.copies);
    state.counters["copiesEx"] = static_cast<double>(s.copiesEx);
    state.counters["geometry"] = static_cast<double>(s.geometry);
}

void BM_FieldFrameBareSDL(benchmark::State& state) {
    Bench& b = Bench::get();
    SDL_Renderer* r = b.target->getSDLRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const RawCall& c : b.raw) {
            if (c.kind == RawCall::Fill) {
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.dst);
                continue;
            }
            // These settings stay with the texture, and many sprites share the sheet, so they are
            // set for each call lest the previous sprite's values carry over.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            // The null centre makes SDL rotate about the middle of dst, as bareCalls assumes.
            if (c.kind == RawCall::Copy) SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
            else SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
        }
        // SDL may queue draw calls, and flushing inside the loop makes their work count in the
        // timing.
        SDL_RenderFlush(r);
    }
    state.counters["calls"] = static_cast<double>(b.raw.size());
}

BENCHMARK(BM_FieldFrameSceneGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldFrameBareSDL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    auto t = bench::runAll(argc, argv);
    // Prefers the median entries and falls back to the plain ones when those read as zero. Both
    // come from the same run, so 460 against 400 gives 1.15, just at the limit.
    double scene = t["BM_FieldFrameSceneGraph_median"], bare = t["BM_FieldFrameBareSDL_median"];
    if (scene == 0) scene = t["BM_FieldFrameSceneGraph"];
    if (bare == 0) bare = t["BM_FieldFrameBareSDL"];
    bench::printGoal("frame_busiest_vs_raw", bare > 0 ? scene / bare : 0, "<=", 1.15);
    return 0;
}
