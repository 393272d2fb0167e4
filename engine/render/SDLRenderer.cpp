/*
 * Turns design-space rectangles and textured quads into SDL calls in pixels. beginFrame() opens
 * each frame by refreshing the mapping, emptying the clip stack and clearing the output. The draw
 * methods convert their transform with toPixels(), describe the shape as a corner and two edge
 * vectors, skip it if culled() rejects it, and choose the SDL call from the direction of those
 * edges. Clips are kept as a stack of pixel rectangles, each already cut to the one below it, so
 * the top alone decides what is visible.
 */
#include "engine/render/SDLRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Below these a quad is taken as axis-aligned / its sides as perpendicular: a hundredth of a
// pixel across the whole quad never changes which pixels it covers.
constexpr float kAlignEps = 0.01f;
// Scaled by both side lengths, so it bounds the cosine of the angle between them whatever the
// quad's size: about 0.006 degrees off square.
constexpr float kPerpEps = 1e-4f;

// Halves go up on both sides of zero (-1.5 becomes -1), unlike std::round, so a shape moved by
// whole pixels keeps its rounding.
float roundPx(float v) { return std::floor(v + 0.5f); }

SDL_FRect roundedRect(float x0, float y0, float x1, float y1) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    float rx0 = roundPx(x0), ry0 = roundPx(y0), rx1 = roundPx(x1), ry1 = roundPx(y1);
    return SDL_FRect{rx0, ry0, rx1 - rx0, ry1 - ry0};
}

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
    SDL_Vertex out;
    out.position = SDL_FPoint{p.x, p.y};
    out.color = c;
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}
}  // namespace

SDLRenderer::SDLRenderer(SDL_Renderer* renderer, float designWidth) : _renderer(renderer), _designWidth(designWidth) {
    updateMapping();
}

// A subclass that destroys the renderer itself must null _renderer, since this runs after its
// destructor. Texture2D is told first because SDL_DestroyRenderer also frees the renderer's
// textures.
SDLRenderer::~SDLRenderer() {
    if (_renderer) {
        Texture2D::forgetRenderer(_renderer);
        SDL_DestroyRenderer(_renderer);
    }
}

void SDLRenderer::setDesignWidth(float width) {
    if (width > 0) _designWidth = width;
    updateMapping();
}

void SDLRenderer::updateMapping() {
    if (!_renderer) return;
    SDL_GetRendererOutputSize(_renderer, &_outW, &_outH);
    // A window letterboxes through a logical size: SDL maps it onto the output and the mouse.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(_renderer, &lw, &lh);
    if (lw > 0 && lh > 0) {
        _outW = lw;
        _outH = lh;
    }
    // Without a design width the first pixel width seen is adopted and kept: an output that starts
    // 800 wide and grows to 1600 goes from zoom 1 to zoom 2.
    if (_designWidth <= 0) _designWidth = static_cast<float>(_outW);
    _zoom = _outW > 0 ? static_cast<float>(_outW) / _designWidth : 1.0f;
}

void SDLRenderer::beginFrame() {
    updateMapping();
    _clips.clear();
    _clipEmpty = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    _stats = RenderStats{};
}

void SDLRenderer::endFrame() { SDL_RenderPresent(_renderer); }

AffineTransform SDLRenderer::toPixels(const AffineTransform& t) const {
    float z = _zoom;
    float h = static_cast<float>(_outH);
    // With zoom 2 and an output 1000 pixels high, design point (10, 100) under the identity lands
    // on pixel (20, 800).
    return AffineTransform{t.a * z, -t.b * z, t.c * z, -t.d * z, t.tx * z, h - t.ty * z};
}

// Tests the bounding box of the parallelogram at q with edges a and b against the top clip, or the
// whole output without one. Touching edges count as outside, and so does a box under half a pixel
// wide or high. A rotated shape may pass when only its box reaches the clip.
bool SDLRenderer::culled(Vec2 q, Vec2 a, Vec2 b) const {
    if (_clipEmpty) return true;
    float minX = q.x, maxX = q.x, minY = q.y, maxY = q.y;
    for (Vec2 p : {q + a, q + b, q + a + b}) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(_outW), cy1 = static_cast<float>(_outH);
    if (!_clips.empty()) {
        const SDL_Rect& c = _clips.back();
        cx0 = static_cast<float>(c.x);
        cy0 = static_cast<float>(c.y);
        cx1 = static_cast<float>(c.x + c.w);
        cy1 = static_cast<float>(c.y + c.h);
    }
    return maxX <= cx0 || minX >= cx1 || maxY <= cy0 || minY >= cy1 || maxX - minX < 0.5f || maxY - minY < 0.5f;
}

void SDLRenderer::drawSolidRect(const Rect& local, const AffineTransform& transform, Color4B color) {
    if (color.a == 0 || local.size.width <= 0 || local.size.height <= 0) {
        ++_stats.culled;
        return;
    }
    AffineTransform m = toPixels(transform);
    // q is the top-left corner in pixels, a the edge to the right and b the edge down. b negates
    // the y column because the rectangle's own y points up: at zoom 2 an upright 30 x 10 rectangle
    // gives a (60, 0) and b (0, 20).
    Vec2 q = m.apply({local.getMinX(), local.getMaxY()});
    Vec2 a = {m.a * local.size.width, m.b * local.size.width};
    Vec2 b = {-m.c * local.size.height, -m.d * local.size.height};
    if (culled(q, a, b)) {
        ++_stats.culled;
        return;
    }
    SDL_BlendMode blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (std::fabs(a.y) < kAlignEps && std::fabs(b.x) < kAlignEps) {
        SDL_FRect r = roundedRect(q.x, q.y, q.x + a.x, q.y + b.y);
        SDL_SetRenderDrawBlendMode(_renderer, blend);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(_renderer, &r);
        ++_stats.fills;
        return;
    }
    SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex v[4] = {vertex(q, c, 0, 0), vertex(q + a, c, 0, 0), vertex(q + b, c, 0, 0), vertex(q + a + b, c, 0, 0)};
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, idx, 6);
    ++_stats.geometry;
}

void SDLRenderer::drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& transform) {
    const Rect& l = quad.local;
    const Rect& s = quad.source;
    if (!quad.texture || quad.color.a == 0 || l.size.width <= 0 || l.size.height <= 0 || s.size.width <= 0 ||
        s.size.height <= 0) {
        ++_stats.culled;
        return;
    }
    AffineTransform m = toPixels(transform);
    // The picture's top-left corner and its right / down edges, in pixels.
    Vec2 o = m.apply({l.getMinX(), l.getMaxY()});
    Vec2 u = {m.a * l.size.width, m.b * l.size.width};
    Vec2 v = {-m.c * l.size.height, -m.d * l.size.height};
    // A flip starts from the opposite corner and reverses the edge: a quad 60 pixels wide at x 100
    // then has its corner at 160 and edge -60.
    if (quad.flipX) {
        o += u;
        u = -u;
    }
    if (quad.flipY) {
        o += v;
        v = -v;
    }
    // The same in the axes of the stored rectangle: a rotated frame is stored turned clockwise,
    // so the stored x axis runs up the picture and the stored y axis along it.
    Vec2 q = o, a = u, b = v;
    if (quad.rotated) {
        // An upright 40 x 20 picture at (0, 0) gives q (0, 20), a (0, -20) and b (40, 0), which is
        // drawn below at -90 degrees.
        q = o + v;
        a = -v;
        b = u;
    }
    if (culled(q, a, b)) {
        ++_stats.culled;
        return;
    }
    SDL_Texture* tex = quad.texture->textureFor(_renderer);
    if (!tex) {
        ++_stats.culled;
        return;
    }

    const Color4B& c = quad.color;
    bool aligned = std::fabs(a.y) < kAlignEps && std::fabs(b.x) < kAlignEps;
    float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
    bool perpendicular = std::fabs(a.x * b.x + a.y * b.y) <= kPerpEps * la * lb;

    if (aligned || perpendicular) {
        // SDL stores modulation and blend mode on the texture, so they are set for each draw;
        // otherwise the next sprite sharing it would inherit this tint.
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, quad.texture->isOpaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // A source from 10.1 to 10.4 rounds to zero width and is counted as culled.
        SDL_Rect src{static_cast<int>(roundPx(s.origin.x)), static_cast<int>(roundPx(s.origin.y)),
                     static_cast<int>(roundPx(s.origin.x + s.size.width) - roundPx(s.origin.x)),
                     static_cast<int>(roundPx(s.origin.y + s.size.height) - roundPx(s.origin.y))};
        if (src.w <= 0 || src.h <= 0) {
            ++_stats.culled;
            return;
        }
        // Alignment alone ignores the signs of the edges; a mirrored quad has a negative one and
        // goes on to SDL_RenderCopyEx.
        if (aligned && a.x > 0 && b.y > 0) {
            SDL_FRect dst = roundedRect(q.x, q.y, q.x + a.x, q.y + b.y);
            SDL_RenderCopyF(_renderer, tex, &src, &dst);
            ++_stats.copies;
            return;
        }
        // Pixel y points down, so a positive angle is clockwise on screen, as SDL expects. Noise
        // near quarter turns is removed (89.995 becomes 90), and -180 becomes 180.
        double angle = std::atan2(a.y, a.x) * 180.0 / std::numbers::pi;
        double snapped = std::round(angle / 90.0) * 90.0;
        if (std::fabs(angle - snapped) < 0.01) angle = snapped;
        if (angle <= -180.0) angle += 360.0;
        // A negative cross product means the picture is mirrored. One vertical flip covers both
        // directions because the angle follows a: flipX alone points a left, giving 180 degrees
        // plus a vertical flip.
        bool mirrored = a.x * b.y - a.y * b.x < 0;
        Vec2 centre = q + (a + b) * 0.5f;
        // SDL turns the target about its own centre, so the unturned la x lb rectangle is laid
        // around the quad's centre.
        SDL_FRect dst = roundedRect(centre.x - la / 2, centre.y - lb / 2, centre.x + la / 2, centre.y + lb / 2);
        SDL_RenderCopyExF(_renderer, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        ++_stats.copiesEx;
        return;
    }

    float tw = static_cast<float>(quad.texture->getPixelsWide()),
          th = static_cast<float>(quad.texture->getPixelsHigh());
    // Geometry takes fractions of the texture: source x 64 in a texture 256 wide becomes 0.25.
    float u0 = s.getMinX() / tw, u1 = s.getMaxX() / tw, v0 = s.getMinY() / th, v1 = s.getMaxY() / th;
    SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Vertex verts[4] = {vertex(q, col, u0, v0), vertex(q + a, col, u1, v0), vertex(q + b, col, u0, v1),
                           vertex(q + a + b, col, u1, v1)};
    // Corners 1 and 2 are the diagonal shared by the two triangles.
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, tex, verts, 4, idx, 6);
    ++_stats.geometry;
}

void SDLRenderer::pushClip(const Rect& r) {
    SDL_FRect f =
        roundedRect(r.getMinX() * _zoom, _outH - r.getMaxY() * _zoom, r.getMaxX() * _zoom, _outH - r.getMinY() * _zoom);
    SDL_Rect px{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
    if (!_clips.empty()) {
        SDL_Rect out;
        // An empty overlap is still pushed, so that each popClip() removes the clip of its own
        // pushClip().
        if (!SDL_IntersectRect(&px, &_clips.back(), &out)) out = SDL_Rect{0, 0, 0, 0};
        px = out;
    }
    _clips.push_back(px);
    applyClip();
}

void SDLRenderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
    applyClip();
}

// An empty clip is not handed to SDL, which keeps its previous one; _clipEmpty makes culled()
// reject every shape instead.
void SDLRenderer::applyClip() {
    if (_clips.empty()) {
        _clipEmpty = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect& c = _clips.back();
    _clipEmpty = c.w <= 0 || c.h <= 0;
    if (!_clipEmpty) SDL_RenderSetClipRect(_renderer, &c);
}

}  // namespace engine
