// What the scene graph asks of a drawing target. The render module implements it for the SDL
// window, an offscreen surface, and "none" (headless logic runs draw nothing).
//
// Coordinates: design units, origin at the bottom left, y up. Transforms map a node's local
// space to design space.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // A solid rectangle given in local coordinates under transform; colour alpha blends.
    virtual void drawSolidRect(const Rect& local, const AffineTransform& transform, Color4B color) = 0;
    // Clipping to a design-space rectangle; nested clips intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
