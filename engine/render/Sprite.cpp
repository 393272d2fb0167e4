/*
 * Holds a choice of picture (texture, rectangle, rotation, trim offset, untrimmed size) and turns
 * it into a quad when drawn. The factories make an empty sprite and then use the setters, so
 * sprites from files, textures and frames share one state. A picture that is not found leads to
 * showPlaceholder(), which empties that state, and a later one that is found ends the placeholder.
 * _frame caches the matching frame and is dropped when texture or rectangle change, so it cannot
 * go stale.
 */
#include "engine/render/Sprite.h"

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr float kPlaceholderSize = 32;
const Color3B kPlaceholderColor{255, 0, 255};
}  // namespace

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create();
    s->setTexture(file);
    // A missing file leaves the placeholder at its own size; setting the rectangle would resize
    // it.
    if (s->_texture) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* s = create();
    s->setTexture(texture);
    if (texture) s->setTextureRect(rect, rotated, rect.size);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (frame) s->setSpriteFrame(frame);
    else s->showPlaceholder("(null sprite frame)");
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::showPlaceholder(const std::string& missingName) {
    static std::unordered_set<std::string> logged;
    if (logged.insert(missingName).second)
        log("Sprite: missing picture \"%s\"; drawing a placeholder", missingName.c_str());
    _placeholder = true;
    _texture.reset();
    _frame.reset();
    _rect = Rect::ZERO;
    _rotated = false;
    _offset = Vec2::ZERO;
    // A sprite that already has a size keeps it, so a placeholder replacing a 100 x 50 picture
    // stays 100 x 50.
    if (_contentSize.width <= 0 || _contentSize.height <= 0) setContentSize(Size(kPlaceholderSize, kPlaceholderSize));
    _untrimmed = _contentSize;
}

void Sprite::setTexture(Texture2D* texture) {
    _placeholder = false;
    // Setting the same texture again keeps rectangle and frame. After a placeholder _texture is
    // null, so the test fails and the picture is set up anew.
    if (texture == _texture.get() && texture) return;
    _texture = texture;
    _frame.reset();
    // Null leaves rectangle and content size as they were; draw() stops at the missing texture.
    if (texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* t = TextureCache::getInstance().addImage(file);
    if (!t) {
        showPlaceholder(file);
        return;
    }
    _placeholder = false;
    _texture = t;
    _frame.reset();
    // Unlike the pointer overload, this goes back to the whole picture even if the cache returns
    // the texture already in use.
    setTextureRect(Rect(Vec2::ZERO, t->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rotated = rotated;
    _offset = Vec2::ZERO;
    _untrimmed = untrimmedSize;
    _frame.reset();
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _placeholder = false;
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rotated = frame->isRotated();
    _offset = frame->getOffset();
    _untrimmed = frame->getOriginalSize();
    // Frames trimmed by different amounts keep the same box as long as their original sizes match.
    setContentSize(_untrimmed);
    _frame = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance().findSpriteFrame(name);
    if (!f) {
        showPlaceholder(name);
        return;
    }
    setSpriteFrame(f);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The frame is built once and kept until a setter drops it, hence the mutable member.
    if (!_frame && _texture)
        _frame = SpriteFrame::createWithTexture(_texture.get(), _rect, _rotated, _offset, _untrimmed);
    return _frame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !_texture) return false;
    if (frame == _frame.get()) return true;
    // A different frame object counts as displayed if it shows the same picture; the untrimmed
    // size is not compared.
    return frame->getTexture() == _texture.get() && frame->getRect() == _rect && frame->isRotated() == _rotated &&
           frame->getOffset() == _offset;
}

TexturedQuad Sprite::makeQuad() const {
    TexturedQuad q;
    q.color = Color4B(_displayedColor, _displayedOpacity);
    // Returning here leaves q.texture null and also keeps a zero untrimmed size out of the
    // divisions below.
    if (!_texture || _untrimmed.width <= 0 || _untrimmed.height <= 0) return q;
    q.texture = _texture.get();
    q.rotated = _rotated;
    // _rect holds the upright size, but a turned frame lies on its side in the texture: an upright
    // 40 x 20 frame occupies 20 x 40 there.
    q.source = _rotated ? Rect(_rect.origin, Size(_rect.size.height, _rect.size.width)) : _rect;
    // Trimmed picture inside the untrimmed box, stretched to the content size if it differs.
    float sx = _contentSize.width / _untrimmed.width, sy = _contentSize.height / _untrimmed.height;
    // The offset runs from the box's centre to the picture's. A 60 x 40 picture with offset (5, 0)
    // in a 100 x 100 box starts at (25, 30); flipped in x it starts at 100 - 25 - 60 = 15.
    float x = (_untrimmed.width - _rect.size.width) / 2 + _offset.x;
    float y = (_untrimmed.height - _rect.size.height) / 2 + _offset.y;
    if (_flipX) x = _untrimmed.width - x - _rect.size.width;
    if (_flipY) y = _untrimmed.height - y - _rect.size.height;
    q.local = Rect(x * sx, y * sy, _rect.size.width * sx, _rect.size.height * sy);
    q.flipX = _flipX;
    q.flipY = _flipY;
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // The placeholder ignores the node's colour but follows its opacity, so it fades with the
    // node.
    if (_placeholder) {
        renderer.drawSolidRect(Rect(Vec2::ZERO, _contentSize), transform,
                               Color4B(kPlaceholderColor, _displayedOpacity));
        return;
    }
    if (!_texture) return;
    renderer.drawTexturedQuad(makeQuad(), transform);
}

}  // namespace engine
