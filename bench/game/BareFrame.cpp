/*
 * Turns recorded scene drawing into a flat list of SDL calls and replays it. The recorder stores
 * each request with its transform; build() maps it from design units with y up to pixels with y
 * down, drops what cannot be seen and picks a call for the rest; draw() walks the list. The order
 * is record(), build(), draw(): a new record changes nothing on screen until build() runs again,
 * and the list belongs to the renderer given to build(), whose textures and output size it holds.
 */
#include "BareFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

// Halves go up for negative values too: 2.5 gives 3 and -0.5 gives 0, where std::round would give
// -1.
float px(float v) { return std::floor(v + 0.5f); }

// Rounds the edges, not the size, so neighbours that share an edge meet without gap or overlap: 0
// to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21. Swapped corners are put in order first.
SDL_FRect pixelRect(float x0, float y0, float x1, float y1) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return SDL_FRect{px(x0), px(y0), px(x1) - px(x0), px(y1) - px(y0)};
}

SDL_Vertex vertex(Vec2 p, engine::Color4B c, float u, float v) {
    SDL_Vertex out;
    out.position = SDL_FPoint{p.x, p.y};
    out.color = SDL_Color{c.r, c.g, c.b, c.a};
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

// The pixel extent of the parallelogram q, q + a, q + b, q + a + b lies outside clip, or is
// thinner than half a pixel.
bool outside(Vec2 q, Vec2 a, Vec2 b, const SDL_Rect& clip) {
    // Tests the box around the four corners, so a turned quad may be kept although only its box
    // reaches the clip. Touching the clip's edge counts as outside.
    float x0 = q.x, x1 = q.x, y0 = q.y, y1 = q.y;
    for (Vec2 p : {q + a, q + b, q + a + b}) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return x1 <= static_cast<float>(clip.x) || x0 >= static_cast<float>(clip.x + clip.w) ||
           y1 <= static_cast<float>(clip.y) || y0 >= static_cast<float>(clip.y + clip.h) || x1 - x0 < 0.5f ||
           y1 - y0 < 0.5f;
}

}  // namespace

void BareFrame::Recorder::drawSolidRect(const Rect& local, const AffineTransform& t, engine::Color4B c) {
    items.push_back({Kind::Solid, {}, local, c, t});
}
void BareFrame::Recorder::drawTexturedQuad(const engine::TexturedQuad& q, const AffineTransform& t) {
    items.push_back({Kind::Quad, q, {}, q.color, t});
}
void BareFrame::Recorder::pushClip(const Rect& r) { items.push_back({Kind::PushClip, {}, r, {}, {}}); }
void BareFrame::Recorder::popClip() { items.push_back({Kind::PopClip, {}, {}, {}, {}}); }

void BareFrame::record(engine::Node* root) {
    // A null root therefore leaves an empty record, not the previous one.
    _recorder.items.clear();
    if (root) root->visit(_recorder, AffineTransform::IDENTITY);
}

void BareFrame::build(SDL_Renderer* r, float designWidth) {
    _calls.clear();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    // Pixels per design unit: an output 1920 wide for a design width of 960 gives 2.
    const float z = designWidth > 0 ? static_cast<float>(outW) / designWidth : 1.0f;
    const float h = static_cast<float>(outH);
    const SDL_Rect frame{0, 0, outW, outH};
    std::vector<SDL_Rect> clips;
    auto current = [&] { return clips.empty() ? frame : clips.back(); };
    auto emitClip = [&] {
        Call c;
        c.kind = Call::Clip;
        // A width of -1 means no clipping. It must differ from 0, which is a clip that hides
        // everything.
        c.clip = clips.empty() ? SDL_Rect{0, 0, -1, -1} : clips.back();
        // Two clip changes in a row: only the last counts.
        if (!_calls.empty() && _calls.back().kind == Call::Clip) _calls.back() = c;
        else _calls.push_back(c);
    };

    for (const Recorder::Item& it : _recorder.items) {
        if (it.kind == Recorder::Kind::PushClip) {
            // Clips come in design units and take no node transform. With z = 2 and h = 640, a
            // clip from y 100 to 150 covers pixel rows 340 to 440.
            SDL_FRect f = pixelRect(it.rect.getMinX() * z, h - it.rect.getMaxY() * z, it.rect.getMaxX() * z,
                                    h - it.rect.getMinY() * z);
            SDL_Rect c{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
            if (!clips.empty()) {
                SDL_Rect out;
                // A nested clip can only shrink its parent. Without overlap it becomes empty, and
                // the items under it are skipped below.
                if (!SDL_IntersectRect(&c, &clips.back(), &out)) out = SDL_Rect{0, 0, 0, 0};
                c = out;
            }
            clips.push_back(c);
            emitClip();
            continue;
        }
        if (it.kind == Recorder::Kind::PopClip) {
            if (!clips.empty()) clips.pop_back();
            emitClip();
            continue;
        }
        const SDL_Rect clip = current();
        if (clip.w <= 0 || clip.h <= 0) continue;
        const AffineTransform& t = it.transform;
        // Scales by z and turns y over: with z = 2 and h = 1280, a point at design (10, 20) lands
        // on pixel (20, 1240).
        const AffineTransform m{t.a * z, -t.b * z, t.c * z, -t.d * z, t.tx * z, h - t.ty * z};

        if (it.kind == Recorder::Kind::Solid) {
            const Rect& l = it.rect;
            if (it.color.a == 0 || l.size.width <= 0 || l.size.height <= 0) continue;
            Vec2 q = m.apply({l.getMinX(), l.getMaxY()});
            // From the top-left corner q, a runs along the width and b down the height. Without
            // rotation or mirroring, a.x and b.y are positive.
            Vec2 a{m.a * l.size.width, m.b * l.size.width}, b{-m.c * l.size.height, -m.d * l.size.height};
            if (outside(q, a, b, clip)) continue;
            Call c;
            c.color = it.color;
            // Holds for mirrored rectangles too, as pixelRect() sorts the corners. A quarter turn
            // fails it and goes out as geometry.
            if (std::fabs(a.y) < 0.01f && std::fabs(b.x) < 0.01f) {
                c.kind = Call::Fill;
                c.dst = pixelRect(q.x, q.y, q.x + a.x, q.y + b.y);
                c.blend = it.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            } else {
                c.kind = Call::Geometry;
                c.vertices[0] = vertex(q, it.color, 0, 0);
                c.vertices[1] = vertex(q + a, it.color, 0, 0);
                c.vertices[2] = vertex(q + b, it.color, 0, 0);
                c.vertices[3] = vertex(q + a + b, it.color, 0, 0);
            }
            _calls.push_back(c);
            continue;
        }

        const engine::TexturedQuad& quad = it.quad;
        const Rect& l = quad.local;
        const Rect& s = quad.source;
        if (!quad.texture || quad.color.a == 0 || l.size.width <= 0 || l.size.height <= 0 || s.size.width <= 0 ||
            s.size.height <= 0)
            continue;
        // The picture's top-left corner and its right and down edges in pixels, mirrored as asked.
        Vec2 o = m.apply({l.getMinX(), l.getMaxY()});
        Vec2 u{m.a * l.size.width, m.b * l.size.width}, v{-m.c * l.size.height, -m.d * l.size.height};
        // Starts from the opposite edge and runs back over the same area: an origin x of 10 with a
        // width of 40 becomes 50 and -40.
        if (quad.flipX) o += u, u = -u;
        if (quad.flipY) o += v, v = -v;
        // A rotated sheet frame is stored turned clockwise: its stored axes run up and along.
        Vec2 q = o, a = u, b = v;
        // A picture 30 wide and 50 tall gives a = (0, -50) and b = (30, 0), so its stored frame is
        // 50 by 30 and turns by -90 degrees.
        if (quad.rotated) q = o + v, a = -v, b = u;
        if (outside(q, a, b, clip)) continue;
        // Fetched after the visibility test, so a dropped quad asks for no texture.
        SDL_Texture* tex = quad.texture->textureFor(r);
        if (!tex) continue;

        Call c;
        c.texture = tex;
        c.color = quad.color;
        const bool aligned = std::fabs(a.y) < 0.01f && std::fabs(b.x) < 0.01f;
        const float la = a.length(), lb = b.length();
        // Compared with the product of the lengths, so the tolerance is on the angle and does not
        // depend on the quad's size.
        const bool perpendicular = std::fabs(a.x * b.x + a.y * b.y) <= 1e-4f * la * lb;
        if (aligned || perpendicular) {
            c.src = SDL_Rect{static_cast<int>(px(s.origin.x)), static_cast<int>(px(s.origin.y)),
                             static_cast<int>(px(s.origin.x + s.size.width) - px(s.origin.x)),
                             static_cast<int>(px(s.origin.y + s.size.height) - px(s.origin.y))};
            if (c.src.w <= 0 || c.src.h <= 0) continue;
            // Blending can be left out only if neither the texture nor the quad's colour lets
            // anything through.
            c.blend = quad.texture->isOpaque() && quad.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (aligned && a.x > 0 && b.y > 0) {
                c.kind = Call::Copy;
                c.dst = pixelRect(q.x, q.y, q.x + a.x, q.y + b.y);
            } else {
                c.kind = Call::CopyEx;
                // With y down, a positive angle turns clockwise, as SDL expects.
                c.angle = std::atan2(a.y, a.x) * 180.0 / std::numbers::pi;
                // Whole quarter turns take SDL's fast path.
                double snapped = std::round(c.angle / 90.0) * 90.0;
                if (std::fabs(c.angle - snapped) < 0.01) c.angle = snapped;
                // atan2 can give -180 as well as 180 for the same direction; both end as 180.
                if (c.angle <= -180.0) c.angle += 360.0;
                // A negative cross product means the quad is mirrored. flipX on an upright 40 by
                // 30 quad gives a = (-40, 0) and b = (0, 30), product -1200: a half turn plus a
                // vertical flip, which equals a horizontal mirror.
                c.flip = a.x * b.y - a.y * b.x < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
                // SDL turns the picture about the middle of dst, so dst is the unturned box of the
                // side lengths around the quad's centre.
                Vec2 centre = q + (a + b) * 0.5f;
                c.dst = pixelRect(centre.x - la / 2, centre.y - lb / 2, centre.x + la / 2, centre.y + lb / 2);
            }
        } else {
            c.kind = Call::Geometry;
            c.blend = SDL_BLENDMODE_BLEND;
            float tw = static_cast<float>(quad.texture->getPixelsWide());
            float th = static_cast<float>(quad.texture->getPixelsHigh());
            // Geometry takes fractions of the whole texture: columns 64 to 128 of 256 become 0.25
            // to 0.5.
            float u0 = s.getMinX() / tw, u1 = s.getMaxX() / tw, v0 = s.getMinY() / th, v1 = s.getMaxY() / th;
            c.vertices[0] = vertex(q, quad.color, u0, v0);
            c.vertices[1] = vertex(q + a, quad.color, u1, v0);
            c.vertices[2] = vertex(q + b, quad.color, u0, v1);
            c.vertices[3] = vertex(q + a + b, quad.color, u1, v1);
        }
        _calls.push_back(c);
    }
    // Clips still open at the end are closed by one last call.
    if (!clips.empty()) {
        clips.clear();
        emitClip();
    }
}

void BareFrame::draw(SDL_Renderer* r) const {
    // Two triangles that share the diagonal from q + a to q + b, in the order build() stores the
    // corners.
    static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
    // The list records only changes of clip and counts on starting with none.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Call& c : _calls) {
        switch (c.kind) {
        case Call::Clip: SDL_RenderSetClipRect(r, c.clip.w < 0 ? nullptr : &c.clip); break;
        case Call::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.dst);
            break;
        case Call::Geometry:
            if (c.texture) SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_RenderGeometry(r, c.texture, c.vertices, 4, kIndices, 6);
            break;
        case Call::Copy:
        case Call::CopyEx:
            // Colour, alpha and blend mode stay on the texture between calls, and several quads
            // may share one, so they are set for each copy.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.kind == Call::Copy) SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
            else SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
            break;
        }
    }
}
