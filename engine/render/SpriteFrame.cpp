/*
 * Builds reference-counted frames over a texture and works out the area each covers there; the
 * file variant takes its texture from the cache and then goes the same way.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    // Both sides must be positive: 64x0 counts as empty and gives way to the rectangle's size.
    f->_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance().addImage(file), rect);
}

Rect SpriteFrame::getStoredRect() const {
    if (!_rotated) return _rect;
    return Rect(_rect.origin, Size(_rect.size.height, _rect.size.width));
}

}  // namespace engine
