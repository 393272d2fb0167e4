// One picture inside a texture: where it sits, whether it is stored turned, and how it was
// trimmed from its original.
//
// rect: in texture pixels, origin top left; its size is the picture's own (trimmed) size, so a
//   rotated frame occupies rect.height x rect.width in the texture.
// offset: from the centre of the original picture to the centre of the trimmed part, y up.
// originalSize: the untrimmed size; a sprite showing the frame has this content size.
//
// Retains its texture.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null for a null texture. An empty originalSize means the rect's size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false,
                                          const Vec2& offset = Vec2::ZERO, const Size& originalSize = Size::ZERO);
    // The picture file through the texture cache; null (logged) when it cannot be loaded.
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    // The rectangle the picture occupies in the texture (rect with the sides swapped when rotated).
    Rect getStoredRect() const;

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
