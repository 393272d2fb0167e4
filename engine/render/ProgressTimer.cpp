/*
 * Draws a sprite's picture cropped to the share that the percentage uncovers. getVisibleRect()
 * turns midpoint, rate and percentage into a local rectangle; draw() asks the sprite for a new
 * quad, tints it and has cropQuad() trim its local and source rectangles together. The content
 * size is read from the sprite only in setSprite(), so a sprite that changes size later has to be
 * set again.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>

#include "engine/scene/Renderer.h"

namespace engine {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Crops a quad to region (local units), taking the matching part of its source.
bool cropQuad(TexturedQuad& q, const Rect& region) {
    const Rect& l = q.local;
    float x0 = std::max(l.getMinX(), region.getMinX()), x1 = std::min(l.getMaxX(), region.getMaxX());
    float y0 = std::max(l.getMinY(), region.getMinY()), y1 = std::min(l.getMaxY(), region.getMaxY());
    // No overlap, as at 0 percent with rate (1, 1): the quad is left untouched and the caller
    // draws nothing.
    if (x1 <= x0 || y1 <= y0) return false;
    // The cropped part in picture coordinates: u left to right, v top to bottom, 0..1.
    float u0 = (x0 - l.getMinX()) / l.size.width, u1 = (x1 - l.getMinX()) / l.size.width;
    // v runs down from the top, so the upper edge y1 gives the smaller value: keeping the bottom
    // quarter gives v 0.75 to 1.
    float v0 = (l.getMaxY() - y1) / l.size.height, v1 = (l.getMaxY() - y0) / l.size.height;
    if (q.flipX) {
        // The source appears mirrored, so the range is mirrored too: 0 to 0.3 on screen comes from
        // 0.7 to 1 of the source.
        float a = 1 - u1, b = 1 - u0;
        u0 = a;
        u1 = b;
    }
    if (q.flipY) {
        float a = 1 - v1, b = 1 - v0;
        v0 = a;
        v1 = b;
    }
    const Rect& s = q.source;
    if (!q.rotated) {
        q.source = Rect(s.origin.x + u0 * s.size.width, s.origin.y + v0 * s.size.height, (u1 - u0) * s.size.width,
                        (v1 - v0) * s.size.height);
    } else {
        // Stored turned clockwise: stored x runs along -v, stored y along u.
        q.source = Rect(s.origin.x + (1 - v1) * s.size.width, s.origin.y + u0 * s.size.height, (v1 - v0) * s.size.width,
                        (u1 - u0) * s.size.height);
    }
    q.local = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->init();
    p->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _rate = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setPercentage(float percent) { _percentage = std::clamp(percent, 0.0f, 100.0f); }

Rect ProgressTimer::getVisibleRect() const {
    float alpha = _percentage / 100.0f;
    // At 25 percent with rate (1, 0) the share is (0.25, 1); around midpoint (0.5, 0.5) a 200 x 40
    // picture shows x 75 to 125 at full height.
    Vec2 share{(1 - _rate.x) + _rate.x * alpha, (1 - _rate.y) + _rate.y * alpha};
    Vec2 lo{_midpoint.x - share.x * _midpoint.x, _midpoint.y - share.y * _midpoint.y};
    Vec2 hi{_midpoint.x + share.x * (1 - _midpoint.x), _midpoint.y + share.y * (1 - _midpoint.y)};
    const Size& cs = _contentSize;
    return Rect(lo.x * cs.width, lo.y * cs.height, (hi.x - lo.x) * cs.width, (hi.y - lo.y) * cs.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_sprite || !_sprite->getTexture()) return;
    TexturedQuad q = _sprite->makeQuad();
    if (!q.texture) return;
    // The sprite's own colour and opacity, times ours.
    const Color3B& sc = _sprite->getColor();
    // Replaces the displayed colour that makeQuad() filled in. 255 is the neutral factor: 128 *
    // 255 / 255 stays 128.
    q.color = Color4B(static_cast<std::uint8_t>(sc.r * _displayedColor.r / 255),
                      static_cast<std::uint8_t>(sc.g * _displayedColor.g / 255),
                      static_cast<std::uint8_t>(sc.b * _displayedColor.b / 255),
                      static_cast<std::uint8_t>(_sprite->getOpacity() * _displayedOpacity / 255));
    // A trimmed frame's quad is smaller than the content box, so a low percentage may uncover none
    // of it.
    if (!cropQuad(q, getVisibleRect())) return;
    renderer.drawTexturedQuad(q, transform);
}

}  // namespace engine
