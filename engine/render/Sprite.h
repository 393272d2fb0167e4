// A node that shows a picture: a whole texture, a rectangle of one, or a sprite frame.
//
// Content size: the frame's untrimmed size (or the rectangle's). The trimmed picture is drawn
// where the frame's offset puts it inside that box; when the content size is changed by hand,
// the box is stretched to it. Flipping mirrors the picture about the content box's centre; it
// does not flip the children.
//
// A sprite asked for a picture that does not exist (missing file or frame name) draws a magenta
// placeholder of its content size (32 x 32 unless set) and logs the name once per process;
// nothing crashes. A sprite made with create() and no picture draws nothing.
//
// Retains its texture and frame. Main thread only.
#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // The whole texture (or the current rectangle, when the texture stays the same). Null shows
    // nothing; a file that cannot be loaded shows the placeholder.
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }
    // A rectangle of the texture (pixels, top left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }

    // Texture, rectangle, rotation, offset and content size of the frame. Null is ignored; a
    // name that is not in the cache shows the placeholder.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame shown (made from texture and rectangle when set that way); null when empty.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { _flipX = flipped; }
    void setFlippedY(bool flipped) { _flipY = flipped; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }

    bool isPlaceholder() const { return _placeholder; }
    // The quad of the current picture in local space, coloured with the displayed colour and
    // opacity; its texture is null when there is nothing to draw.
    TexturedQuad makeQuad() const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;
    void showPlaceholder(const std::string& missingName);

    RefPtr<Texture2D> _texture;
    mutable RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _untrimmed;
    bool _flipX = false, _flipY = false;
    bool _placeholder = false;
};

}  // namespace engine
