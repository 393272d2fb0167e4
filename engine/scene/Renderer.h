// What the scene graph asks of a drawing target. The render module implements it for the SDL
// window, an offscreen surface, and "none" (headless logic runs draw nothing).
//
// Coordinates: design units, origin at the bottom left, y up. Transforms map a node's local
// space to design space.
//
// Alpha is straight (not premultiplied) everywhere: texture pixels, quad colours and solid
// colours. A pixel is drawn as src * a + dst * (1 - a), where a is the texel alpha times the
// quad's opacity.
//
// Frames: beginFrame() clears the target to black, endFrame() presents it (window) or leaves it
// ready to read (offscreen). Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// One textured rectangle.
// source: the rectangle of the texture that holds the picture, in texture pixels, origin at the
//   top left, y down. When rotated, the texture holds the picture turned 90 degrees clockwise
//   there (source.width is the picture's height) and the quad shows it turned back.
// local: where the picture goes in the node's local space (y up); it fills the rectangle,
//   mirrored about the rectangle's centre when flipX / flipY are set.
// color: modulates the texels (the node's displayed colour, and its displayed opacity as alpha).
struct TexturedQuad {
    Texture2D* texture = nullptr;
    Rect source;
    bool rotated = false;
    Rect local;
    bool flipX = false;
    bool flipY = false;
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}

    // A solid rectangle given in local coordinates under transform; colour alpha blends.
    virtual void drawSolidRect(const Rect& local, const AffineTransform& transform, Color4B color) = 0;
    // A textured quad under transform. A quad without a texture draws nothing (as does a target
    // that does not override this, such as a test probe).
    virtual void drawTexturedQuad(const TexturedQuad& /*quad*/, const AffineTransform& /*transform*/) {}
    // Clipping to a design-space rectangle; nested clips intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
